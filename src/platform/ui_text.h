#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Marks a text the user reads. The model keeps it in English; the views
// translate it where it is shown (uiText in platform/ui/qt_text.h), so the
// model stays free of Qt. lupdate reads the mark as QT_TRANSLATE_NOOP; the
// context is always "karvo". Texts that are stored or compared with stored
// values are data and are never marked.
#define KARVO_TEXT(context, text) text

namespace karvo {

// A marked text with places %1..%9 filled by `parts` (file names, counts,
// errors), in English. The last texts made are remembered with their
// pattern and parts (filledFrom), so that the views can show the translated
// pattern with the same parts. A reason made here may be a part of another
// text: it is shown translated there too (fillText(pattern, {}) for one
// without places). `pattern` must be a string literal. Any thread.
std::string fillText(const char* pattern, std::initializer_list<std::string_view> parts);

struct FilledText {
    const char* pattern;
    std::vector<std::string> parts;
};

// How fillText made `text`, when it is one of the last texts it made (a few
// hundred: texts are shown soon after they are made). Any thread.
std::optional<FilledText> filledFrom(std::string_view text);

}  // namespace karvo
