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
// A text of the program (marked with KARVO_TEXT) in the user's language.
// A text of several lines is translated line by line, so that a marked first
// line keeps its translation above the details that follow it. A text
// fillText made lately is shown as its translated pattern with the same
// parts, of which those fillText made too (reasons) are translated in their
// turn; what has no translation stays as it is. Names the user gave never
// come here: they are shown with toQString.
QString uiText(std::string_view text);

}  // namespace karvo
