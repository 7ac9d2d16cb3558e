// strip-place: finds the main window and the panel tab strip in a screen shot
// taken on a plain background, for the Wayland end-to-end test.
//   strip-place FILE.png
// prints "main LEFT TOP RIGHT BOTTOM strip LEFT TOP" (inclusive pixels), or
// says what it could not find and ends with status 1;
//   strip-place --background FILE.png [LEFT TOP WIDTH HEIGHT]
// prints how many pixels show the compositor's background colour, in the
// whole picture or in that rectangle;
//   strip-place --colour R G B FILE.png LEFT TOP WIDTH HEIGHT
// prints how many pixels of the rectangle show that colour and a hash of
// the rectangle, so that a script can tell whether text shows and moves.
#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "colour_count.h"

namespace {

// The strip's grip: three dark lines centred on the strip, 2 rows apart,
// the lowest 30 pixels long and 11 pixels below the strip's top while it is
// closed; each line starts half its length left of the middle.
constexpr int kGripLengths[] = {30, 26, 18};
constexpr int kGripBelowTop = 11;
constexpr int kStripHalfWidth = 100;
// The background of the test compositor (wayland_session.sh).
constexpr QRgb kBackground = qRgb(0x20, 0x40, 0x60);

bool dark(const QImage& shot, int x, int y) { return qGray(shot.pixel(x, y)) < 64; }

// The length of the dark run starting at x on row y.
int darkRun(const QImage& shot, int x, int y) {
    int n = 0;
    while (x + n < shot.width() && dark(shot, x + n, y)) ++n;
    return n;
}

struct Grip {
    int mid, y;  // centre column and row of the lowest line
};

std::optional<Grip> findGrip(const QImage& shot) {
    for (int y = 4; y < shot.height(); ++y)
        for (int x = 1; x < shot.width(); ++x) {
            if (dark(shot, x - 1, y) || darkRun(shot, x, y) != kGripLengths[0]) continue;
            const int mid = x + kGripLengths[0] / 2;
            bool rest = true;
            for (int line = 1; line < 3; ++line) {
                const int half = kGripLengths[line] / 2;
                rest = rest && !dark(shot, mid - half - 1, y - 2 * line) &&
                       darkRun(shot, mid - half, y - 2 * line) == kGripLengths[line];
            }
            if (rest) return Grip{mid, y};
        }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    const bool counting = (argc == 3 || argc == 7) && std::strcmp(argv[1], "--background") == 0;
    const bool colour = argc == 10 && std::strcmp(argv[1], "--colour") == 0;
    if (argc != 2 && !counting && !colour) {
        std::fprintf(stderr,
                     "usage: strip-place FILE.png | --background FILE.png [LEFT TOP WIDTH HEIGHT]"
                     " | --colour R G B FILE.png LEFT TOP WIDTH HEIGHT\n");
        return 2;
    }
    const char* file = argv[colour ? 5 : counting ? 2 : 1];
    QImage shot(QString::fromLocal8Bit(file));
    if (shot.isNull()) {
        std::fprintf(stderr, "strip-place: cannot read %s\n", file);
        return 1;
    }
    shot = shot.convertToFormat(QImage::Format_RGB32);
    const QRgb background = kBackground;
    if (colour) {
        const QRgb wanted = qRgb(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
        karvo::printColourCount(
            shot.copy(QRect(std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8]), std::atoi(argv[9]))), wanted);
        return 0;
    }
    if (counting) {
        QRect area = shot.rect();
        if (argc == 7) area &= QRect(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
        long count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) count += shot.pixel(x, y) == background;
        std::printf("%ld\n", count);
        return 0;
    }
    const std::optional<Grip> grip = findGrip(shot);
    if (!grip) {
        std::printf("no tab strip in the picture\n");
        return 1;
    }
    const int stripTop = grip->y - kGripBelowTop, stripLeft = grip->mid - kStripHalfWidth;
    // The main window: what is not background just above the strip's middle.
    const int row = stripTop - 3;
    if (row < 0 || shot.pixel(grip->mid, row) == background) {
        std::printf("main none strip %d %d\n", stripLeft, stripTop);
        return 0;
    }
    int right = grip->mid, left = grip->mid, top = row;
    while (right + 1 < shot.width() && shot.pixel(right + 1, row) != background) ++right;
    while (left > 0 && shot.pixel(left - 1, row) != background) --left;
    while (top > 0 && shot.pixel(grip->mid, top - 1) != background) --top;
    // Right of the strip nothing hangs below the main window.
    const int column = right - 5;
    int bottom = row;
    while (bottom + 1 < shot.height() && shot.pixel(column, bottom + 1) != background) ++bottom;
    std::printf("main %d %d %d %d strip %d %d\n", left, top, right, bottom, stripLeft, stripTop);
    return 0;
}
