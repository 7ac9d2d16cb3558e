#include "platform/ui/qt_text.h"

#include "platform/stored_text.h"

namespace karvo {

QString toQString(std::string_view text) { return QString::fromStdString(storedTextAsUtf8(text)); }

std::string fromQString(const QString& text) { return text.toStdString(); }

}  // namespace karvo
