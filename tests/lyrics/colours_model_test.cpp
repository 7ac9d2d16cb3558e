/*
 * Checks how the colour and font pages turn bar positions and list choices into fields of a shared
 * SettingsRecord, and which messages they send. Both models write the record at once; the colour
 * page sends its message on ok(), while the font page sends one for a valid choice. The pages need
 * setUp() first, which selects the starting entry or takes the list of faces.
 */
#include "lyrics/colours_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "database/settings_record.h"
#include "lyrics/lyrics_host.h"

namespace karvo {
namespace {

// Keeps the messages as plain numbers in the order sent, so that a test can compare the whole
// sequence and also see that nothing was sent.
struct Sent : LyricsMessenger {
    std::vector<int32_t> messages;
    void send(LyricsMessage m) override { messages.push_back(static_cast<int32_t>(m)); }
};

TEST(Colours, Composition) {
    struct Case {
        uint8_t r, g, b;
        uint32_t want;
    };
    // Red sits in the low byte and blue in the high one: 150, 0, 200 gives 200 * 65536 + 0 * 256 +
    // 150, which is 0xC80096. The loop checks the way back from the same number too.
    const Case cases[] = {
        {0, 0, 0, 0},          {255, 0, 0, 0x0000FF},   {0, 255, 0, 0x00FF00},
        {0, 0, 255, 0xFF0000}, {150, 0, 200, 0xC80096}, {1, 2, 3, 0x030201},
    };
    for (auto [r, g, b, want] : cases) {
        EXPECT_EQ(composeColor(r, g, b), want) << int(r) << "," << int(g) << "," << int(b);
        EXPECT_EQ(colorOf(want), (Color{r, g, b}));
    }
}

TEST(Colours, BarsEditTheSelectedEntryAtOnce) {
    SettingsRecord settings;
    Sent sent;
    ColoursModel colours(settings, sent);
    colours.setUp();
    EXPECT_EQ(colours.entry(), 0);
    EXPECT_EQ(colours.composed(), 0xC80096u);  // OddDuetColor 150, 0, 200

    colours.select(1);
    EXPECT_EQ(colours.position(0), 0);
    EXPECT_EQ(colours.position(1), 150);
    colours.scrolled(0, 255);
    EXPECT_EQ(settings.evenDuetColor, (Color{255, 150, 200}));
    EXPECT_EQ(settings.oddDuetColor, (Color{150, 0, 200}));
    // 300 is held at 255 rather than wrapping round to 44, as a plain cast to a byte would make
    // it.
    colours.scrolled(2, 300);  // past the end of the bar
    EXPECT_EQ(settings.evenDuetColor, (Color{255, 150, 255}));
    EXPECT_TRUE(sent.messages.empty());  // changed without "Ok" all the same

    colours.select(2);
    colours.scrolled(1, 7);
    EXPECT_EQ(settings.scrollBarColor, (Color{150, 7, 200}));
    colours.ok();
    EXPECT_EQ(sent.messages, (std::vector<int32_t>{5010}));

    // Opening again starts on "Odd Duets".
    colours.setUp();
    EXPECT_EQ(colours.entry(), 0);
    EXPECT_EQ(colours.position(0), 150);
}

TEST(Fonts, FacesInTheirOrderAndEachChangeSends5011) {
    SettingsRecord settings;
    Sent sent;
    FontModel fonts(settings, sent);
    fonts.setUp({"Zeta Sans", "Alpha Serif", "A Very Long Face Name Indeed", "Nineteen characters\xC3\xA9"});
    EXPECT_EQ(fonts.faces(), (std::vector<std::string>{"Zeta Sans", "Alpha Serif", "A Very Long Face Name Indeed",
                                                       "Nineteen characters\xC3\xA9"}));
    EXPECT_EQ(fonts.spacingIndex(), 2);  // the default 3, shown as "1/3"

    struct Case {
        int face;
        const char* want;
    };
    // A stored name holds at most 20 bytes of text. The last face is 19 letters and blanks plus a
    // two-byte character, 21 bytes in all; a cut at 20 would leave half a character, so the name
    // falls back to 19.
    const Case cases[] = {
        {1, "Alpha Serif"},
        {2, "A Very Long Face Nam"},
        {3, "Nineteen characters"},
    };
    for (auto [face, want] : cases) {
        fonts.selectFace(face);
        EXPECT_STREQ(settings.lyricFontFace, want) << "face " << face;
    }
    // The stored spacing is the index plus one: index 0 stores 1, and the default 3 was shown as
    // index 2.
    fonts.selectSpacing(0);
    EXPECT_EQ(settings.lineSpacing, 1);
    fonts.selectSpacing(4);  // no such line
    fonts.selectFace(9);
    EXPECT_EQ(settings.lineSpacing, 1);
    // Three faces and one spacing make four messages; the two choices outside their lists change
    // nothing and send nothing.
    EXPECT_EQ(sent.messages, (std::vector<int32_t>{5011, 5011, 5011, 5011}));
}

}  // namespace
}  // namespace karvo
