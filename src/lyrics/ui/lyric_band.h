#pragma once
#include <QFont>
#include <QImage>
#include <memory>
#include <optional>
#include <string_view>

#include "lyrics/sing_along.h"
#include "lyrics/ui/text_images.h"

namespace karvo {

class MemoryBitmap;
struct Color;
struct SettingsRecord;

// The lyric band of the main window: its font and its off-screen bitmap,
// painted from the frames the sing-along model lays out, antialiased at the
// window's device pixel ratio. The window shows image() at the place the
// frame's copy names. GUI thread; needs a QGuiApplication.
class LyricBand final : public TextMeasure {
public:
    LyricBand();
    ~LyricBand() override;

    // Recreates the font (when `partCount` is set: a track is current), the
    // bitmap and the geometry, and hands the geometry to `singAlong`. The
    // geometry is in logical pixels; the bitmap has `devicePixelRatio` device
    // pixels to each.
    void rebuild(SingAlong& singAlong, int clientWidth, int clientHeight, std::optional<int> partCount,
                 const SettingsRecord& settings, bool minimised, qreal devicePixelRatio = 1);

    // Paints one idle call's frame into the bitmap: the clear, the texts in
    // the part's colour (a legacy text shows as Windows-1252), the dotted now
    // line. Returns where the frame asks the band to be copied.
    LyricCopy paint(const LyricFrame& frame, const SettingsRecord& settings);

    // The band's pixels: bandWidth() x bandHeight() logical pixels of it are the band.
    const QImage& image() const;
    int bandWidth() const { return width_; }
    int bandHeight() const { return height_; }
    const QFont& font() const { return font_; }

    int textWidth(std::string_view text) override;

private:
    QFont font_;
    std::unique_ptr<MemoryBitmap> bitmap_;
    TextImages texts_;
    int width_ = 0;
    int height_ = 0;
};

// The lyric font for a height in pixels: the face from the settings (empty:
// the application's), its average character width stretched to `width`.
QFont lyricFont(std::string_view face, int height, int width);

}  // namespace karvo
