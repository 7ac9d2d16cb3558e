/*
 * Keeps drawing calls in lists by kind, so a test can compare coordinates and texts without a
 * screen. Pen and position are remembered between calls, as on a real surface, and are copied into
 * each line when it is drawn. Each list keeps its own order of calls, but the order between lists
 * is lost.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/surface.h"

namespace karvo::test {

// Records what the model draws. Text is measured as 6 pixels a character so
// that layouts are predictable.
class RecordingSurface : public Surface {
public:
    struct Line {
        int x0, y0, x1, y1;
        Color color;
        int width;
    };
    struct Text {
        int x, y;
        std::string text;
        TextStyle style;
    };
    struct Bitmap {
        std::string name;
        int dx, dy, w, h, sx, sy;
    };

    std::vector<Line> lines;
    std::vector<Text> texts;
    std::vector<Bitmap> bitmaps;
    std::vector<Rect> fills;
    // Counts bytes, not letters: "Track" measures 30, and a UTF-8 letter of two bytes measures 12.
    int charWidth = 6;

    void setPen(Color color, int width, PenStyle) override {
        penColor_ = color;
        penWidth_ = width;
    }
    void moveTo(int x, int y) override {
        cx_ = x;
        cy_ = y;
    }
    void lineTo(int x, int y) override {
        lines.push_back({cx_, cy_, x, y, penColor_, penWidth_});
        // The end becomes the next start, so a single moveTo followed by several lineTo calls
        // records a connected path.
        moveTo(x, y);
    }
    void setPixel(int, int, Color) override {}
    // Filled areas and rectangles share one list and lose their colours, so a test sees only where
    // they were.
    void fillRect(const Rect& r, Color) override { fills.push_back(r); }
    void rectangle(const Rect& r, std::optional<Color>) override { fills.push_back(r); }
    void drawText(int x, int y, std::string_view text, const TextStyle& style) override {
        texts.push_back({x, y, std::string(text), style});
    }
    int textWidth(std::string_view text) override { return static_cast<int>(text.size()) * charWidth; }
    void drawBitmap(std::string_view name, int dx, int dy, int w, int h, int sx, int sy) override {
        bitmaps.push_back({std::string(name), dx, dy, w, h, sx, sy});
    }
    // Empties the lists only; pen and position carry over to the next drawing.
    void clear() {
        lines.clear();
        texts.clear();
        bitmaps.clear();
        fills.clear();
    }

    // Vertical lines starting at y0, the ticks of a ruler.
    std::vector<Line> ticksFrom(int y0) const {
        std::vector<Line> out;
        for (const auto& l : lines)
            if (l.x0 == l.x1 && l.y0 == y0) out.push_back(l);
        return out;
    }

private:
    Color penColor_;
    int penWidth_ = 1;
    int cx_ = 0, cy_ = 0;
};

}  // namespace karvo::test
