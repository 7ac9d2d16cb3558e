#pragma once
#include <QFont>
#include <QImage>
#include <QRect>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lyrics/sing_along.h"
#include "platform/surface.h"

class QPainter;

namespace karvo {

// Lyric texts drawn once in a font and a colour onto transparent images at
// a device pixel ratio, then copied: large letters would otherwise be
// rasterised afresh for every frame. Also measures in that font (a legacy
// text as Windows-1252). GUI thread; needs a QGuiApplication.
class TextImages final : public TextMeasure {
    struct Rendered;

public:
    TextImages();
    // A new font, ratio or antialiasing choice: the images and widths go.
    void reset(const QFont& font, qreal devicePixelRatio, bool antialiased);
    const QFont& font() const { return font_; }

    // Draws `text` with the top of its line at (x, y) in logical pixels; its
    // last `hyphens` bytes are hyphens, drawn from one run of them.
    void draw(QPainter& painter, int x, int y, std::string_view text, size_t hyphens, Color colour);
    // What draw() with the same arguments covers, in logical pixels, with a
    // pixel to spare on each side for rounding at the device pixel ratio.
    QRect bounds(int x, int y, std::string_view text, size_t hyphens, Color colour);

    // The images draw() blends, one piece at a time, for a caller that knows
    // where its picture is still plain ground: there a piece may be copied
    // whole from ground(), the same pixels as blending it onto that ground.
    // The list lives until the next call.
    struct Piece {
        QRectF target;  // logical pixels
        QRectF source;  // device pixels of the image
        QRect area;     // the logical pixels the target touches
        Rendered* rendered = nullptr;
    };
    const std::vector<Piece>& pieces(int x, int y, std::string_view text, size_t hyphens, Color colour);
    void blend(QPainter& painter, const Piece& piece);
    // The image the piece is cut from: premultiplied ARGB32, device pixels.
    static const QImage& image(const Piece& piece);
    // The part of the piece's source that holds ink, in the image's device
    // pixels: all else is transparent.
    static QRect ink(const Piece& piece);
    // The piece's image blended onto `ground` (RGB32, device pixels of the
    // piece's source): copied over ground, the same pixels as blending the
    // piece onto it. Lives until the next reset or call.
    const QImage& grounded(const Piece& piece, Color ground);

    int textWidth(std::string_view text) override;
    // Bumped whenever the images go (a reset, a trim): none made before comes again.
    uint64_t generation() const { return generation_; }

private:
    struct Rendered {
        QImage image;
        int dx = 0;  // where the image goes from the text's left edge
        int dy = 0;  // and from the top of its line
        QRect ink;        // the image's pixels that are not transparent
        QImage grounded;  // the image blended onto groundColour, made when first asked
        Color groundColour;
        // The image cut at its empty columns, each strip to its own rows: a
        // short letter beside a tall one would copy the empty rows above it
        // every frame. Empty when the image stays whole.
        std::vector<Rendered> strips;
    };
    // Never drops an image: references stay valid until the next trimCache().
    Rendered& rendered(std::string_view text, Color colour);
    // Cuts away the image's transparent border at whole device pixel ratios.
    void cropToInk(Rendered& r) const;
    // Cuts the strips of a cropped image at whole device pixel ratios.
    void cutStrips(Rendered& r) const;
    // The part of `r` under `logical` (its logical pixels), at a whole ratio.
    Rendered cutOut(const Rendered& r, const QRect& logical) const;
    // Starts the images again once they take too much memory; called before a text's images are looked up.
    void trimCache();

    QFont font_;
    qreal ratio_ = 1;
    bool antialiased_ = true;
    QImage probe_;  // what texts are measured on
    // Widths by text: a round measures the same syllables every frame.
    std::unordered_map<std::string, int> widths_;
    std::unordered_map<std::string, Rendered> rendered_;  // by colour and text
    int64_t renderedPixels_ = 0;
    uint64_t generation_ = 0;
    std::vector<Piece> pieces_;
};

}  // namespace karvo
