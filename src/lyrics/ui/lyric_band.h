#pragma once
#include <QFont>
#include <QImage>

class QPainter;
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "lyrics/sing_along.h"

namespace karvo {

class MemoryBitmap;
struct Color;
struct SettingsRecord;

// The lyric band of the main window: its font and its off-screen bitmap,
// painted from the frames the sing-along model lays out. The window shows
// image() at the place the frame's copy names. GUI thread; needs a
// QGuiApplication.
class LyricBand final : public TextMeasure {
public:
    LyricBand();
    ~LyricBand() override;

    // Recreates the font (when `partCount` is set: a track is current), the
    // bitmap and the geometry, and hands the geometry to `singAlong`.
    void rebuild(SingAlong& singAlong, int clientWidth, int clientHeight, std::optional<int> partCount,
                 const SettingsRecord& settings, bool minimised);

    // Paints one idle call's frame into the bitmap: the clear, the texts in
    // the part's colour (a legacy text shows as Windows-1252), the dotted now
    // line. Returns where the frame asks the band to be copied.
    LyricCopy paint(const LyricFrame& frame, const SettingsRecord& settings);

    // The band's pixels: bandWidth() x bandHeight() of it are the band.
    const QImage& image() const;
    int bandWidth() const { return width_; }
    int bandHeight() const { return height_; }
    const QFont& font() const { return font_; }

    int textWidth(std::string_view text) override;

private:
    QFont font_;
    std::unique_ptr<MemoryBitmap> bitmap_;
    // Widths by text in the current font: a round measures the same syllables every frame.
    std::unordered_map<std::string, int> widths_;
    // A text drawn once in the current font and one colour on a transparent
    // image: large fonts are otherwise rasterised afresh for every frame.
    struct Rendered {
        QImage image;
        int dx = 0;  // where the image goes from the text's left edge
        int dy = 0;  // and from the top of its line
    };
    const Rendered& rendered(std::string_view text, Color colour);
    void drawText(QPainter& painter, const LyricText& text, Color colour);
    std::unordered_map<std::string, Rendered> rendered_;  // by colour and text
    int64_t renderedPixels_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// The lyric font for a height in pixels: the face from the settings (empty:
// the application's), its average character width stretched to `width`.
QFont LyricFont(std::string_view face, int height, int width);

}  // namespace karvo
