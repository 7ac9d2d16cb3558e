/*
 * Checks the text metrics, the volume knob and the track entries of the player's face. The drawing
 * functions run against a RecordingSurface, and the tests then inspect its recorded bitmaps, lines
 * and texts in drawing order, so no real screen is needed.
 */
#include "controls/main_face.h"

#include <gtest/gtest.h>

#include <cstring>

#include "database/current_disc.h"
#include "support/recording_surface.h"

namespace karvo::face {
namespace {

TEST(MainFace, RoundUp3AndTextWidths) {
    EXPECT_EQ(roundUp3(6), 6);
    EXPECT_EQ(roundUp3(7), 9);
    EXPECT_EQ(roundUp3(101), 102);
    struct Case { const char* text; int width; };
    // Neighbouring glyphs are 4 pixels apart, but a space adds no gaps around it: "1:05" is 35 + 3
    // * 4 = 47, while "1 2" is just 30. A character without a glyph counts as 0.
    const Case cases[] = {
        {"1:05", 11 + 2 + 11 + 11 + 3 * 4}, {"1 2", 11 + 8 + 11}, {"", 0}, {"A", 8}, {"~", 0}, {"-3:00", 5 + 2 + 33 + 16},
    };
    for (auto [text, width] : cases) EXPECT_EQ(displayTextWidth(text), width) << "'" << text << "'";
}

TEST(MainFace, GlyphOffsets) {
    struct Case { char c; int offset; int width; };
    // Digits lie 12 apart with '0' after '9': 12 + 8 * 12 = 108, then 120. The narrow 'i' shifts
    // what follows, so 'm' is 24 past it, not 4 * 9 = 36. '~' shares offset 0 with the space and
    // differs by its zero width.
    const Case cases[] = {{' ', 0, 8},   {'1', 12, 11},  {'9', 108, 11}, {'0', 120, 11}, {'A', 147, 8},
                          {'Z', 447, 8}, {'a', 459, 8},  {'h', 522, 8},  {'i', 531, 2},  {'m', 555, 8},
                          {'z', 672, 8}, {'"', 729, 5},  {'~', 0, 0}};
    for (auto [c, offset, width] : cases) {
        EXPECT_EQ(glyphOf(c).offset, offset) << c;
        EXPECT_EQ(glyphOf(c).width, width) << c;
    }
}

TEST(MainFace, ClippedTextStopsAtTheFirstGlyphThatDoesNotFit) {
    test::RecordingSurface s;
    // The '2' would cover x 21 to 32, beyond the limit of 30, so the '1' is the single glyph
    // drawn.
    drawDisplayText(s, 6, 5, "12:34", true, 30);
    ASSERT_GE(s.bitmaps.size(), 3u);
    EXPECT_EQ(s.bitmaps[0].name, "TIME_FONT");
    EXPECT_EQ(s.bitmaps[0].dx, 6);
    EXPECT_EQ(s.bitmaps[0].w, 11);
    EXPECT_EQ(s.bitmaps[1].dx, 18) << "the gap after the 1";
    // Then only unlit dots from x 21 on, never past 29.
    for (size_t i = 2; i < s.bitmaps.size(); ++i) {
        EXPECT_EQ(s.bitmaps[i].name, "DIGI_BRUSH");
        EXPECT_GE(s.bitmaps[i].dx, 21);
        EXPECT_LE(s.bitmaps[i].dx, 29);
    }
}

TEST(MainFace, KnobPointsDownLeftAtSilenceAndDownRightAtFull) {
    EXPECT_DOUBLE_EQ(knobAngle(0), 220);
    // Full scale is reached although the lower 16 bits are zero.
    EXPECT_DOUBLE_EQ(knobAngle(0xFFFF0000u), -40);
    test::RecordingSurface s;
    drawVolumeKnob(s, 570, 200, 0xFFFFFFFFu, false, false);
    ASSERT_EQ(s.lines.size(), 1u);
    const auto& p = s.lines[0];
    EXPECT_GT(p.x1, p.x0);  // right
    EXPECT_GT(p.y1, p.y0);  // down
    EXPECT_EQ(p.color, (Color{0, 255, 0}));
}

TEST(MainFace, NarrowTrackEntryShowsOnlyTheNumber) {
    CurrentDisc disc;
    disc.trackCount = 1;
    disc.tracks[0].length = 245;
    std::strcpy(disc.tracks[0].name, "Song");
    test::RecordingSurface wide, narrow;
    drawTrackItem(wide, Rect{0, 0, 300, 21}, 1, disc, ItemLook::Normal, false, {});
    ASSERT_EQ(wide.texts.size(), 3u);
    EXPECT_EQ(wide.texts[0].text, "[4:05]");
    EXPECT_EQ(wide.texts[2].text, "Song");
    drawTrackItem(narrow, Rect{0, 0, 40, 21}, 1, disc, ItemLook::Normal, false, {});
    ASSERT_EQ(narrow.texts.size(), 1u);
    EXPECT_EQ(narrow.texts[0].text, "[1]");
}

}  // namespace
}  // namespace karvo::face
