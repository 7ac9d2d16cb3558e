/*
 * Checks the bitmaps that addProgramBitmaps() puts into a BitmapStore: first that each listed name
 * is found at its exact size, then that single pixels of the time font are lit, unlit or black
 * where the dot pattern wants them.
 */
#include "resources/bitmaps.h"

#include <gtest/gtest.h>

#include <QImage>

#include "controls/main_face.h"
#include "platform/ui/canvas.h"

namespace karvo {
namespace {

TEST(ProgramBitmaps, EveryNameAtItsSize) {
    BitmapStore store;
    addProgramBitmaps(store);
    struct Case { const char* name; int w, h; };
    const Case cases[] = {
        {"TIME_FONT", 740, 20}, {"DIGI_BRUSH", 5, 5}, {"VOL_KNOB", 30, 30},  {"THUMB", 9, 14},
        {"PLAY", 70, 60},       {"PLAYING", 70, 60},  {"PAUSED", 70, 60},    {"STOP", 36, 60},
        {"STOPPED", 36, 60},    {"NEXT", 70, 60},     {"PREV", 70, 60},
        {"REPEAT", 34, 24},     {"NOTREPEAT", 34, 24}, {"PROGRAM", 64, 24},  {"NORMAL", 64, 24},
        {"SHUFFLE", 64, 24},
    };
    for (auto [name, w, h] : cases) {
        const QImage* image = store.find(name);
        // Stops the test at a missing name, since the next lines dereference the pointer.
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->width(), w) << name;
        EXPECT_EQ(image->height(), h) << name;
    }
}

TEST(ProgramBitmaps, TimeFontLightsTheGlyphDots) {
    BitmapStore store;
    addProgramBitmaps(store);
    const QImage& font = *store.find("TIME_FONT");
    const QRgb lit = qRgb(0, 255, 255), unlit = qRgb(0, 128, 128);
    // "1": the top row lights only its third column; the bottom row three dots.
    const int one = face::glyphOf('1').offset;
    // Dots are 2 pixels wide with a 1-pixel gap, so the third column starts at 2 * 3 = 6 and
    // covers x = 6 and 7.
    EXPECT_EQ(font.pixel(one + 6, 0), lit);
    EXPECT_EQ(font.pixel(one + 7, 1), lit);
    EXPECT_EQ(font.pixel(one, 0), unlit);
    EXPECT_EQ(font.pixel(one + 2, 0), qRgb(0, 0, 0)) << "the gap between dots";
    // The seventh row of dots starts at y = 6 * 3 = 18 and fills the last two of the 20 pixel
    // rows.
    EXPECT_EQ(font.pixel(one + 3, 18), lit);
    // The blank is all unlit dots.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 20; ++y) EXPECT_NE(font.pixel(x, y), lit) << x << "," << y;
    // A glyph never reaches past its width.
    const int colon = face::glyphOf(':').offset;
    EXPECT_EQ(font.pixel(colon + 2, 6), qRgb(0, 0, 0));
    EXPECT_EQ(font.pixel(colon, 6), lit);
}

}  // namespace
}  // namespace karvo
