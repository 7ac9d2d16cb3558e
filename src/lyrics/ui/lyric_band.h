#pragma once
#include <QFont>
#include <QImage>
#include <QRegion>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "lyrics/sing_along.h"
#include "lyrics/ui/text_images.h"
#include "platform/ui/changed_cells.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/painter_places.h"

class QPainter;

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
    // Where the picture of the last copy differs from the one before, in
    // logical pixels of the band: the whole band after a rebuild, nothing
    // when no line moved by a whole pixel. A round's clear erases only what
    // the previous round drew; the picture is the same as a full clear's.
    const QRegion& changed() const { return changed_; }
    // The same, closer: the cells of the bitmap whose pixels the last copied
    // round changed, in device pixels. Meant for a window shown every round.
    const ChangedCells& changedCells() const { return cells_; }

    // The window system keeps the text images and draws a round on the
    // window's own copy of the band (see drawing()). Set before rebuild().
    void setDrawsOnServer(bool on) { drawsOnServer_ = on; }
    // The last copied round as requests on the window's copy of the picture
    // before it, when it went that way (at a whole ratio, a round that
    // begins with a clear): its bitmap is drawn when image() is next asked
    // for. Null when the round was drawn in the bitmap: changedCells() tells
    // what to show.
    const DrawList* drawing() const { return drawingShown_ ? &drawing_ : nullptr; }

    // The band's pixels: bandWidth() x bandHeight() logical pixels of it are the band.
    const QImage& image();
    int bandWidth() const { return width_; }
    int bandHeight() const { return height_; }
    const QFont& font() const { return font_; }

    int textWidth(std::string_view text) override;

    // Where the bitmap's pixels come from at a rebuild: an RGB32 image of a
    // size in device pixels (memory the window system shares), or a null
    // one, when the band makes its own.
    void setPixelSource(std::function<QImage(QSize)> source) { pixelSource_ = std::move(source); }
    // Called before the bitmap's pixels are written: the window system may
    // be reading the last picture from them still.
    void setBeforeWrite(std::function<void()> wait) { beforeWrite_ = std::move(wait); }

private:
    // What one part drew in a round, to find what the next round changes.
    struct PartPicture {
        int part = 0;
        Color colour;
        std::vector<LyricText> texts;
        QRect area;                      // what the texts cover
        std::optional<int32_t> nowLine;  // drawn after the texts
    };
    // The band's area the now line at `x` covers.
    QRect nowLineArea(int32_t x) const;
    // Draws the piece at a whole ratio, marking its cells.
    void drawPiece(const TextImages::Piece& piece);
    // Where the top left of the piece's image lies in the bitmap, and the
    // source pixels of the piece that fall in `area` (logical pixels).
    QPoint imageAt(const TextImages::Piece& piece) const;
    QRect sourceUnder(const TextImages::Piece& piece, const QRect& area) const;
    // Clears under `area` and blends that part of the piece there, marking its cells.
    void blendPiece(const TextImages::Piece& piece, const QRect& area);
    // Blends the piece at a fractional ratio, the painter's pixels.
    void blendAtFraction(const TextImages::Piece& piece, QPainter& painter);
    // Clears under `area` and draws there with the painter, marking its cells.
    void drawMarking(const QRect& area, const std::function<void()>& draw);
    // Clears what is left of the last round under `area`, marking its cells.
    void clearUnder(const QRect& area);
    // The dotted now line at `x`, at a whole ratio.
    void drawNowLine(int32_t x);
    // What the window holds under `box` (device pixels) in a round on the server.
    QImage windowUnder(const QRect& box) const;
    // Device pixels of the bitmap, at the whole ratio.
    QRect device(const QRect& logical) const;
    // At a fractional ratio: the device pixels a painter may touch drawing in `logical`.
    QRect deviceAround(const QRectF& logical) const;
    // At a copy: what differs from the last copied round, and this round becomes it.
    void endRound();
    // Draws the last copied round in the bitmap, from the background.
    void replay();
    QRect bitmapRect() const;  // device pixels

    std::vector<PartPicture> round_;  // the round being drawn, from its clear
    std::vector<PartPicture> shown_;  // the last round copied
    std::optional<int32_t> roundNowLine_, shownNowLine_;
    bool roundCleared_ = false;  // the round began with a clear
    bool shownKnown_ = false;    // the window holds shown_: the last copy was of a cleared round
    // Where the bitmap may differ from the background: what this round drew, a box each.
    std::vector<QRect> drawn_;
    // Last round's boxes, to be cleared where this round does not draw over
    // them (drawn_), before it draws there or at its copy. Boxes kept whole
    // and cut only when cleared: a region's every union and cut would cost
    // an allocation.
    std::vector<QRect> uncleared_;
    std::vector<QRect> parts_, kept_;  // the pieces of a box being cut
    // Device pixels of the bitmap that hold ink, a box for each thing drawn:
    // this round's and, until its copy, the last round's; the rest is background.
    std::vector<QRect> inked_, lastInked_;
    std::vector<QRect> inkedUnder_;  // those under a copy
    // The ratio is whole: parts of the band are cleared and copied. At
    // another the band is cleared and drawn whole, and only what differs shown.
    bool wholeDevicePixels_ = true;
    QRegion changed_;
    ChangedCells cells_;
    bool cellsShown_ = false;  // cells_ went with the last copy: the next round starts them again
    int ratio_ = 1;            // device pixels to a logical one, when whole
    qreal devicePixelRatio_ = 1;
    BlendPlaces places_;              // where the painter blends texts at a fractional ratio
    std::vector<QRect> drawnDevice_;  // there, what was drawn since the clear, in device pixels
    bool drawsOnServer_ = false;
    bool onServer_ = false;      // this round goes to drawing_, not to the bitmap
    bool drawingShown_ = false;  // drawing_ is the last copied round's
    bool bitmapStale_ = false;   // the bitmap lacks rounds drawn on the server
    DrawList drawing_;
    std::function<void()> beforeWrite_;

    QFont font_;
    std::function<QImage(QSize)> pixelSource_;
    std::unique_ptr<MemoryBitmap> bitmap_;
    TextImages texts_;
    int width_ = 0;
    int height_ = 0;
};

// The lyric font for a height in pixels: the face from the settings (empty:
// the application's), its average character width stretched to `width`.
QFont lyricFont(std::string_view face, int height, int width);

}  // namespace karvo
