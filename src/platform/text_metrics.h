#pragma once
#include <string_view>

namespace karvo {

// Measures text in one font, for layouts computed by the model (where a lyric
// line starts, whether a name fits). Pixels of the target device; texts are
// UTF-8 (legacy Windows-1252 texts are measured as shown). GUI thread only.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // The advance of the whole text: where the next character would start.
    virtual int textWidth(std::string_view text) = 0;
    // Ascent plus descent: the height of one line's box.
    virtual int textHeight() = 0;
    // From the top of the line's box to the baseline.
    virtual int textAscent() = 0;
    // The width of an average letter, as dialog units count it.
    virtual int averageCharWidth() = 0;
};

}  // namespace karvo
