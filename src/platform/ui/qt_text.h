#pragma once
#include <QString>
#include <string>
#include <string_view>

namespace karvo {

// A stored text for the screen: UTF-8 as it is; a text that is not valid
// UTF-8 came from an older installation and is read as Windows-1252.
QString toQString(std::string_view text);
// A text from the screen to store: UTF-8.
std::string fromQString(const QString& text);

}  // namespace karvo
