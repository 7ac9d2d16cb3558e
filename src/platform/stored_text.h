#pragma once
#include <string>
#include <string_view>

namespace karvo {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

// A stored text ready to show: valid UTF-8 as it is; anything else is a
// legacy text and is read as Windows-1252. The five bytes that code page
// leaves undefined become U+FFFD.
std::string storedTextAsUtf8(std::string_view text);

}  // namespace karvo
