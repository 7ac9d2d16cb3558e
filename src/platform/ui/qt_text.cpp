#include "platform/ui/qt_text.h"

#include <QCoreApplication>
#include <optional>
#include <string>
#include <vector>

#include "platform/stored_text.h"
#include "platform/ui_text.h"

namespace karvo {

QString toQString(std::string_view text) { return QString::fromStdString(storedTextAsUtf8(text)); }

std::string fromQString(const QString& text) { return text.toStdString(); }

namespace {

// Whether `text` has a translation, and the translation into `shown`.
bool translated(const std::string& text, QString* shown) {
    const QString t = QCoreApplication::translate("karvo", text.c_str());
    if (t == QString::fromUtf8(text)) return false;
    *shown = t;
    return true;
}

// Texts made of texts go this deep at most: a reason inside a message inside
// a line of a list.
constexpr int kDeepestPart = 4;

// A text fillText made, shown as its translated pattern with the same parts.
// A part that fillText made too (a reason inside a message) is shown
// translated in its turn; any other part (a name, a system error) as it is.
bool translatedFilled(std::string_view text, QString* shown, int depth = 0) {
    const std::optional<FilledText> filled = filledFrom(text);
    QString t;
    if (!filled || !translated(filled->pattern, &t)) return false;
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const int place = i + 1 < t.size() ? t[i + 1].unicode() - u'1' : -1;
        if (t[i] == u'%' && place >= 0 && static_cast<size_t>(place) < filled->parts.size()) {
            const std::string& part = filled->parts[place];
            QString inner;
            const bool madeText = depth < kDeepestPart && part != text && translatedFilled(part, &inner, depth + 1);
            out += madeText ? inner : toQString(part);
            ++i;
        } else {
            out += t[i];
        }
    }
    *shown = out;
    return true;
}

}  // namespace

QString uiText(std::string_view text) {
    QString shown;
    if (text.empty() || translated(std::string(text), &shown) || translatedFilled(text, &shown)) return shown;
    shown.clear();
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        const bool cr = !line.empty() && line.back() == '\r';  // Windows line ends in older texts
        if (cr) line.remove_suffix(1);
        QString part;
        shown += translated(std::string(line), &part) || translatedFilled(line, &part) ? part : toQString(line);
        if (cr) shown += u'\r';
        if (end == std::string_view::npos) break;
        shown += u'\n';
        start = end + 1;
    }
    return shown;
}

}  // namespace karvo
