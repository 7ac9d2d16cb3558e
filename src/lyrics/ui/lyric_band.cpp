#include "lyrics/ui/lyric_band.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "database/settings_record.h"
#include "platform/ui/canvas.h"
#include "platform/ui/qt_text.h"

namespace karvo {
namespace {

// The window's background, which the band is cleared with.
constexpr Color kBandBackground = colors::kLightGrey;
// The background as the bitmap's pixels hold it.
uint32_t background() { return toQColor(kBandBackground).rgb(); }
// Appends the parts of `r` outside `cut` to `out`: up to four boxes.
void appendOutside(const QRect& r, const QRect& cut, std::vector<QRect>& out) {
    const QRect in = r & cut;
    if (in.isEmpty()) {
        out.push_back(r);
        return;
    }
    if (in.top() > r.top()) out.emplace_back(QPoint(r.left(), r.top()), QPoint(r.right(), in.top() - 1));
    if (in.bottom() < r.bottom()) out.emplace_back(QPoint(r.left(), in.bottom() + 1), QPoint(r.right(), r.bottom()));
    if (in.left() > r.left()) out.emplace_back(QPoint(r.left(), in.top()), QPoint(in.left() - 1, in.bottom()));
    if (in.right() < r.right()) out.emplace_back(QPoint(in.right() + 1, in.top()), QPoint(r.right(), in.bottom()));
}

// QFont's stretch range.
constexpr int kMinStretch = 1;
constexpr int kMaxStretch = 4000;

// How a piece's box meets the boxes drawn before it in its round: as a
// rule its neighbour's margin, a strip at its left. Beside that the piece
// may be copied onto the background, and is blended in the strip; met
// otherwise, it is blended whole.
struct Beside {
    bool whole = false;  // blended whole
    QRect rest;          // copied
    QRect strip;         // blended; empty when nothing was drawn under the box
};
Beside besideDrawn(const QRect& box, const std::vector<QRect>& drawn) {
    QRect over;
    for (const QRect& r : drawn)
        if (r.intersects(box)) over |= r & box;
    if (over.isEmpty()) return {false, box, QRect()};
    if (over.left() != box.left() || over.right() >= box.right()) return {true, QRect(), QRect()};
    // The strip is whole: boxes of other heights meet only part of it.
    return {false, QRect(QPoint(over.right() + 1, box.top()), box.bottomRight()),
            QRect(box.topLeft(), QPoint(over.right(), box.bottom()))};
}

}  // namespace

QFont lyricFont(std::string_view face, int height, int width) {
    QFont font = QGuiApplication::font();
    if (!face.empty()) font.setFamily(toQString(face));
    font.setPixelSize(std::max(height, 1));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    if (width > 0) {
        const int natural = averageCharWidth(font);
        if (natural > 0)
            font.setStretch(
                std::clamp(static_cast<int>(std::lround(100.0 * width / natural)), kMinStretch, kMaxStretch));
    }
    return font;
}

LyricBand::LyricBand() : bitmap_(std::make_unique<MemoryBitmap>(1, 1, kBandBackground)) {}

LyricBand::~LyricBand() = default;

void LyricBand::rebuild(SingAlong& singAlong, int clientWidth, int clientHeight, std::optional<int> partCount,
                        const SettingsRecord& settings, bool minimised, qreal devicePixelRatio) {
    const LyricGeometry g = computeLyricGeometry(clientWidth, clientHeight, partCount, settings.lineSpacing,
                                                 settings.lyricMark, minimised, singAlong.geometry());
    if (partCount) font_ = lyricFont(settings.lyricFontFace, g.fontHeight, g.fontWidth);
    width_ = std::max(clientWidth, 0);
    height_ = std::max(g.bandHeight, 0);
    // A band of no height still keeps a pixel, so that texts can be measured.
    const int w = std::max(width_, 1), h = std::max(height_, 1);
    bitmap_.reset();  // its pixels go before the new ones come
    QImage pixels = pixelSource_ ? pixelSource_(MemoryBitmap::devicePixels(w, h, devicePixelRatio)) : QImage();
    bitmap_ = std::make_unique<MemoryBitmap>(w, h, kBandBackground, nullptr, devicePixelRatio, std::move(pixels));
    texts_.reset(font_, devicePixelRatio, true);
    // At a fractional ratio the edges of logical rectangles fall inside device
    // pixels, where neighbouring fills would blend: the whole band is drawn.
    wholeDevicePixels_ = std::floor(devicePixelRatio) == devicePixelRatio;
    ratio_ = wholeDevicePixels_ ? std::max(static_cast<int>(devicePixelRatio), 1) : 1;
    devicePixelRatio_ = std::max<qreal>(devicePixelRatio, 1);
    places_ = BlendPlaces(devicePixelRatio_);
    cells_.reset(bitmap_->image().size());
    cells_.markAll();
    cellsShown_ = false;
    onServer_ = drawingShown_ = bitmapStale_ = false;
    drawing_.clear();
    drawn_.clear();  // the new bitmap is all background
    drawnDevice_.clear();
    uncleared_.clear();
    inked_.clear();
    lastInked_.clear();
    round_.clear();
    shown_.clear();
    roundCleared_ = shownKnown_ = false;
    singAlong.setGeometry(g, textWidth("-"));
}

LyricCopy LyricBand::paint(const LyricFrame& frame, const SettingsRecord& settings) {
    if (frame.part == 0) return LyricCopy::None;
    if (cellsShown_) {
        cells_.clear();
        drawing_.clear();
        drawingShown_ = false;
        cellsShown_ = false;
        // The server copies moved texts from its own images: the program
        // writes none of their pixels, and the server copies no more.
        onServer_ = drawsOnServer_ && wholeDevicePixels_ && frame.clear;
    }
    if (!onServer_) {
        if (bitmapStale_)
            replay();
        else if (beforeWrite_)
            beforeWrite_();
    }
    Canvas& canvas = bitmap_->canvas();
    if (frame.clear) {
        // Only what was drawn since the last clear is not background, and of
        // that only what this round does not cover again needs clearing.
        if (wholeDevicePixels_) {
            uncleared_.insert(uncleared_.end(), drawn_.begin(), drawn_.end());
            lastInked_.insert(lastInked_.end(), inked_.begin(), inked_.end());
            inked_.clear();
        } else {
            canvas.fillRect(Rect{0, 0, bitmap_->width(), bitmap_->height()}, kBandBackground);
        }
        drawn_.clear();
        drawnDevice_.clear();
        // The bitmap holds the last round's drawing now, on the background.
        round_.clear();
        roundNowLine_.reset();
        roundCleared_ = true;
    }
    const Color colour = frame.oddColour ? settings.oddDuetColor : settings.evenDuetColor;
    PartPicture picture{frame.part, colour, frame.texts, QRect(), std::nullopt};
    QPainter& painter = canvas.painter();
    for (const LyricText& t : frame.texts) {
        for (const TextImages::Piece& piece : texts_.pieces(t.x, t.y, t.text, t.hyphens, colour)) {
            const QRect& a = piece.area;
            if (wholeDevicePixels_)
                drawPiece(piece);
            else
                blendAtFraction(piece, painter);
            drawn_.push_back(a);
            picture.area |= a;
        }
    }
    round_.push_back(std::move(picture));
    if (frame.nowLine) {
        drawMarking(nowLineArea(frame.nowLineX), [&] {
            if (wholeDevicePixels_) return drawNowLine(frame.nowLineX);
            canvas.setPen(colors::kBlack, 1, PenStyle::Dotted);
            canvas.moveTo(frame.nowLineX, 0);
            canvas.lineTo(frame.nowLineX, height_);
        });
        roundNowLine_ = frame.nowLineX;
        round_.back().nowLine = frame.nowLineX;
        if (wholeDevicePixels_)
            inked_.push_back(device(nowLineArea(frame.nowLineX)));
        else
            drawnDevice_.push_back(deviceAround(nowLineArea(frame.nowLineX)));
        drawn_.push_back(nowLineArea(frame.nowLineX));
    }
    if (frame.copy != LyricCopy::None) {
        clearUnder(QRect(0, 0, std::max(width_, 1), std::max(height_, 1)));
        uncleared_.clear();
        lastInked_.clear();
        endRound();
    }
    return frame.copy;
}

void LyricBand::drawPiece(const TextImages::Piece& piece) {
    // What this round drew under the piece: its neighbour's margin, as a
    // rule, a strip at its left.
    const QRect& a = piece.area;
    const Beside beside = besideDrawn(a, drawn_);
    const QPoint at = imageAt(piece);
    const QRect ink = TextImages::ink(piece).translated(at);
    if (!ink.isEmpty()) inked_.push_back(ink);
    if (beside.whole) return blendPiece(piece, a);
    // Beside what was drawn the piece is copied whole over the background:
    // no clear under it, no blending.
    const QRect source = sourceUnder(piece, beside.rest);
    const QRect box = source.translated(at);
    if (onServer_) {
        drawing_.copy(box, texts_.grounded(piece, kBandBackground), source.topLeft(), bitmapRect());
    } else {
        // Outside its ink and last round's, the old and the new pixels are background.
        inkedUnder_.clear();
        if (ink.intersects(box)) inkedUnder_.push_back(ink);
        for (const QRect& r : lastInked_)
            if (r.intersects(box)) inkedUnder_.push_back(r);
        cells_.copy(bitmap_->pixels(), at, texts_.grounded(piece, kBandBackground), source, &inkedUnder_);
    }
    // The strip, blended whole.
    if (!beside.strip.isEmpty()) blendPiece(piece, beside.strip);
}

void LyricBand::blendPiece(const TextImages::Piece& piece, const QRect& area) {
    clearUnder(area);
    const QPoint at = imageAt(piece);
    const QRect source = sourceUnder(piece, area);
    if (!onServer_) return cells_.blend(bitmap_->pixels(), at, TextImages::image(piece), source);
    // The blend is made here and sent.
    const QRect box = source.translated(at) & bitmapRect();
    if (box.isEmpty()) return;
    QImage patch = windowUnder(box);
    blendOver(patch, at - box.topLeft(), TextImages::image(piece), source);
    drawing_.put(box, std::move(patch), bitmapRect());
}

void LyricBand::blendAtFraction(const TextImages::Piece& piece, QPainter& painter) {
    const QImage& image = TextImages::image(piece);
    const auto placed = places_.place(piece.target, piece.source, image.size(), bitmapRect());
    if (!placed) {
        // What the painter may touch, for the pieces after it to blend over.
        drawnDevice_.push_back(deviceAround(piece.target));
        return texts_.blend(painter, piece);
    }
    // The painter's pixels, made here where it copies them one for one: as
    // at a whole ratio, beside what this round drew the piece is copied onto
    // the background it was blended onto, and blended only where it meets
    // what was drawn.
    const QRect to(placed->at, placed->from.size());
    const QPoint origin = placed->at - placed->from.topLeft();  // where the image's top left lies
    const Beside beside = besideDrawn(to, drawnDevice_);
    drawnDevice_.push_back(to);
    QImage& pixels = bitmap_->pixels();
    if (beside.whole) return blendOver(pixels, origin, image, placed->from);
    copyPixels(pixels, origin, texts_.grounded(piece, kBandBackground), beside.rest.translated(-origin));
    blendOver(pixels, origin, image, beside.strip.translated(-origin));
}

QRect LyricBand::deviceAround(const QRectF& logical) const {
    const QRectF d(logical.topLeft() * devicePixelRatio_, logical.size() * devicePixelRatio_);
    return d.toAlignedRect().adjusted(-1, -1, 1, 1);
}

QImage LyricBand::windowUnder(const QRect& box) const {
    // Where this round draws, it clears first: there the window holds its requests on the background.
    QImage pixels(box.size(), QImage::Format_RGB32);
    pixels.fill(background());
    drawing_.apply(pixels, box.topLeft());
    return pixels;
}

QPoint LyricBand::imageAt(const TextImages::Piece& piece) const { return (piece.target.topLeft() * ratio_).toPoint(); }

QRect LyricBand::sourceUnder(const TextImages::Piece& piece, const QRect& area) const {
    return device(area).translated(-imageAt(piece)) & piece.source.toRect();
}

void LyricBand::drawMarking(const QRect& area, const std::function<void()>& draw) {
    clearUnder(area);
    draw();
    if (!onServer_ && wholeDevicePixels_) cells_.mark(device(area) & bitmapRect());
}

void LyricBand::clearUnder(const QRect& area) {
    for (const QRect& box : uncleared_) {
        const QRect under = box & area;
        if (under.isEmpty()) continue;
        // Not where this round drew: it drew over the last one's pixels there.
        parts_.assign(1, under);
        for (const QRect& r : drawn_) {
            if (!r.intersects(under)) continue;
            kept_.clear();
            for (const QRect& p : parts_) appendOutside(p, r, kept_);
            parts_.swap(kept_);
            if (parts_.empty()) break;
        }
        // Boxes overlap: a pixel cleared twice is cleared alike.
        for (const QRect& p : parts_) {
            if (onServer_)
                drawing_.fill(device(p), background(), bitmapRect());
            else
                cells_.fill(bitmap_->pixels(), device(p), background());
        }
    }
}

void LyricBand::drawNowLine(int32_t x) {
    // The dotted pen's picture: every other logical pixel from the top, each
    // a square of device pixels; written here, a painter's dots cost more
    // than the rest of the line's frame.
    const QRect column = device(QRect(x, 0, 1, height_)) & bitmapRect();
    if (column.width() != ratio_) return;
    // On the server the column is made here and sent: one request, where
    // the server would fill the dots one by one.
    QImage patch = onServer_ ? windowUnder(column) : QImage();
    QImage& image = onServer_ ? patch : bitmap_->pixels();
    const QPoint origin = onServer_ ? column.topLeft() : QPoint();
    const uint32_t black = toQColor(colors::kBlack).rgb();
    for (int y = 0; y < height_; y += 2)
        for (int row = y * ratio_; row < std::min((y + 1) * ratio_, column.bottom() + 1); ++row)
            std::fill_n(reinterpret_cast<uint32_t*>(image.scanLine(row - origin.y())) + column.left() - origin.x(),
                        ratio_, black);
    if (onServer_) drawing_.put(column, std::move(patch), bitmapRect());
}

QRect LyricBand::device(const QRect& logical) const {
    return QRect(logical.topLeft() * ratio_, logical.size() * ratio_);
}

QRect LyricBand::bitmapRect() const { return QRect(QPoint(), bitmap_->image().size()); }

QRect LyricBand::nowLineArea(int32_t x) const { return QRect(x - 1, 0, 3, std::max(height_, 1)); }

void LyricBand::endRound() {
    const QRect whole(0, 0, width_, height_);
    // The window holds the last round: parts drawn alike are compared, the rest is new.
    bool comparable = shownKnown_ && roundCleared_ && shown_.size() == round_.size();
    // A box for each part and one for the now line: a part moves on its own
    // line, the line by a few pixels. Each union costs the region an allocation.
    changed_ = QRegion();
    auto add = [&](const QRect& r) {
        if (const QRect in = r & whole; !in.isEmpty()) changed_ = changed_.isEmpty() ? QRegion(in) : changed_ + in;
    };
    for (size_t i = 0; comparable && i < round_.size(); ++i) {
        const PartPicture& a = shown_[i];
        const PartPicture& b = round_[i];
        comparable = a.part == b.part;
        if (comparable && (a.colour != b.colour || a.texts != b.texts)) add(a.area | b.area);
    }
    if (comparable && shownNowLine_ != roundNowLine_) {
        QRect line;
        if (shownNowLine_) line |= nowLineArea(*shownNowLine_);
        if (roundNowLine_) line |= nowLineArea(*roundNowLine_);
        add(line);
    }
    if (!comparable) {
        changed_ = whole;
        cells_.markAll();
    } else if (!wholeDevicePixels_) {
        // The whole band was drawn anew. A logical edge falls inside a device
        // pixel, which the pixels on both sides blend into: a pixel more each way.
        QRegion grown;
        cells_.clear();
        for (const QRect& r : changed_) {
            const QRect g = r.adjusted(-1, -1, 1, 1) & whole;
            grown += g;
            cells_.mark(deviceAround(g));
        }
        changed_ = grown;
    }
    // A window that may not hold the last round gets the bitmap whole, drawn anew.
    if (onServer_) {
        bitmapStale_ = true;
        drawingShown_ = comparable;
        drawing_.imageGeneration = texts_.generation();
    }
    cellsShown_ = true;
    shownKnown_ = roundCleared_;
    shown_ = std::move(round_);
    shownNowLine_ = roundNowLine_;
    round_.clear();
    roundNowLine_.reset();
    roundCleared_ = false;
}

const QImage& LyricBand::image() {
    if (bitmapStale_) replay();
    return bitmap_->image();
}

void LyricBand::replay() {
    bitmapStale_ = false;
    if (beforeWrite_) beforeWrite_();
    QImage& pixels = bitmap_->pixels();
    pixels.fill(background());
    // Blending every piece onto the background makes the pixels that their
    // copies and blends made.
    const bool onServer = std::exchange(onServer_, false);
    for (const PartPicture& p : shown_) {
        for (const LyricText& t : p.texts)
            for (const TextImages::Piece& piece : texts_.pieces(t.x, t.y, t.text, t.hyphens, p.colour))
                blendOver(pixels, imageAt(piece), TextImages::image(piece), piece.source.toRect());
        if (p.nowLine) drawNowLine(*p.nowLine);
    }
    onServer_ = onServer;
}

int LyricBand::textWidth(std::string_view text) { return texts_.textWidth(text); }

}  // namespace karvo
