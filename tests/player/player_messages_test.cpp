/*
 * Drives the core through its numbered messages and checks both the reply and the effects. The
 * helper send() packs a message into MessageArgs and returns the core's MessageReply, whose
 * result, error, text and record the query tests compare. The other tests look past the reply at
 * the prompts, the recorded view, the play order and the database. Where state would carry over
 * between table rows a new fixture is built per row, except in the query table, whose rows build
 * on one another.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player_fixture.h"

namespace karvo::test {
namespace {

// The core takes a plain number, so the enum is cast here. That also lets a test send a value that
// is not a known message, such as 4999.
MessageReply send(PlayerFixture& f, PlayerMessage m, int32_t wParam = 0, std::string text = {}) {
    return f.core->message(static_cast<int32_t>(m), MessageArgs{wParam, std::move(text)});
}

TEST(Messages, WithoutADisc) {
    PlayerFixture f;
    // Done before setUp(), so the first tick already finds the drive empty.
    f.drive->setDiscPresent(false);
    f.setUp();
    f.tick();
    EXPECT_EQ(send(f, PlayerMessage::TrackCount).result, 0);
    EXPECT_EQ(send(f, PlayerMessage::IsDiscLoaded).result, 0);
    // -1 stands for no disc, since 0 is a valid index: it is the first record.
    EXPECT_EQ(send(f, PlayerMessage::DiscIndex).result, -1);
    EXPECT_EQ(send(f, PlayerMessage::GetTrackName, 1).error, MessageError::TrackOutOfRange);
    // Each editor message is refused with one beep and one box, which makes the three of each
    // expected below.
    for (PlayerMessage m : {PlayerMessage::OpenLyrics, PlayerMessage::OpenTiming, PlayerMessage::OpenSyllables})
        send(f, m);
    EXPECT_EQ(f.prompts.boxes, std::vector<std::string>(3, "Error: Please Insert A CD"));
    EXPECT_EQ(f.prompts.beeps, 3);
    EXPECT_EQ(f.view.editorsOpened, 0);
}

TEST(Messages, QueriesAndTheirLimits) {
    PlayerFixture f;
    // Keys are ordered as text: "999" comes after "201530" because '9' is greater than '2',
    // although the number is smaller. The loaded disc therefore has index 0, this record index 1,
    // and index 2 is out of range.
    f.store("999", "0");  // sorts after the fixture's disc
    f.setUp();
    f.tick();
    // Written straight into the loaded disc, after the tick that reads it. Tracks count from 1, so
    // 1 to 3 are valid here while 0 and 4 are refused.
    std::strcpy(f.core->disc().track(2).name, "Second");
    std::strcpy(f.core->disc().prgList, "SI03");

    struct Case {
        PlayerMessage message;
        int32_t wParam;
        std::string text;
        int32_t result;
        MessageError error;
        std::string replyText;
    };
    // The longest program text accepted. One character more, 1001, is refused with TextTooLong.
    const std::string longest(1000, '0');
    // The order of rows matters, as they share one core: a GetProgram row reads back what the
    // SetProgram row before it left. After the refused text it still finds "SI03". The text with a
    // zero byte is 7 characters long and is accepted, but reads back as "0102", cut at the zero.
    // Its literal is split because "\003" in one piece would be a single octal escape.
    const Case cases[] = {
        {PlayerMessage::TrackCount, 0, "", 3, MessageError::None, ""},
        {PlayerMessage::GetProgram, 0, "", 0, MessageError::None, "SI03"},
        {PlayerMessage::GetTrackName, 2, "", 0, MessageError::None, "Second"},
        {PlayerMessage::GetTrackName, 0, "", -1, MessageError::TrackOutOfRange, ""},
        {PlayerMessage::GetTrackName, 4, "", -1, MessageError::TrackOutOfRange, ""},
        {PlayerMessage::GetTrackLength, 3, "", 30, MessageError::None, ""},
        {PlayerMessage::GetTrackLength, -1, "", -1, MessageError::TrackOutOfRange, ""},
        {PlayerMessage::GetTrackLength, 99, "", -1, MessageError::TrackOutOfRange, ""},
        {PlayerMessage::IsDiscLoaded, 0, "", 1, MessageError::None, ""},
        {PlayerMessage::DiscIndex, 0, "", 0, MessageError::None, ""},
        {PlayerMessage::GetDiscRecord, 2, "", -1, MessageError::IndexOutOfRange, ""},
        {PlayerMessage::GetDiscRecord, -1, "", -1, MessageError::IndexOutOfRange, ""},
        {PlayerMessage::SetProgram, 0, longest + "0", -1, MessageError::TextTooLong, ""},
        {PlayerMessage::GetProgram, 0, "", 0, MessageError::None, "SI03"},
        {PlayerMessage::SetProgram, 0, longest, 0, MessageError::None, ""},
        {PlayerMessage::GetProgram, 0, "", 0, MessageError::None, longest},
        {PlayerMessage::SetProgram, 0,
         std::string("0102\0"
                     "03",
                     7),
         0, MessageError::None, ""},
        {PlayerMessage::GetProgram, 0, "", 0, MessageError::None, "0102"},
        {static_cast<PlayerMessage>(4999), 0, "", -1, MessageError::UnknownMessage, ""},
        {static_cast<PlayerMessage>(5016), 0, "", -1, MessageError::UnknownMessage, ""},
    };
    for (const Case& c : cases) {
        const MessageReply reply = send(f, c.message, c.wParam, c.text);
        // Printed with wParam on failure, as the rows have no names.
        const int number = static_cast<int>(c.message);
        EXPECT_EQ(reply.result, c.result) << number << " " << c.wParam;
        EXPECT_EQ(reply.error, c.error) << number << " " << c.wParam;
        EXPECT_EQ(reply.text, c.replyText) << number << " " << c.wParam;
    }
    // Kept out of the table because the answer arrives in the reply's record, not in its text.
    const MessageReply record = send(f, PlayerMessage::GetDiscRecord, 1);
    ASSERT_TRUE(record.record.has_value());
    EXPECT_EQ(record.record->discKey, "999");
}

TEST(Messages, NewProgramIsFollowedAfterTheSwitch) {
    PlayerFixture f;
    f.playing();
    // Two digits per track: "0302" means track 3, then track 2. SetProgram changes the current
    // disc's text; the order, the list and the database wait for UseProgram.
    send(f, PlayerMessage::SetProgram, 0, "0302");
    EXPECT_EQ(f.core->order().tracks().size(), 3u);  // nothing rebuilt yet
    EXPECT_EQ(f.view.trackList, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f.db.disc("201530")->prgList, "");

    send(f, PlayerMessage::UseProgram);
    f.settle();
    EXPECT_TRUE(f.core->disc().program);
    EXPECT_EQ(f.db.disc("201530")->prgList, "0302");
    EXPECT_TRUE(f.db.disc("201530")->program);
    EXPECT_EQ(std::vector<int>(f.core->order().tracks().begin(), f.core->order().tracks().end()),
              (std::vector<int>{3, 2}));
    EXPECT_EQ(f.view.mode, ModeState::Program);
    // The list on screen is in ascending track order, unlike the play order 3, 2 checked above.
    EXPECT_EQ(f.view.trackList, (std::vector<int>{2, 3}));
    // Track 1 is no longer in the order: play stopped, and PLAY follows the program.
    f.core->playPause();
    f.settle();
    // The start of track 3, the first entry of the program, and not of track 1 where play had
    // been.
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(3, 0, 0, 0));
}

TEST(Messages, ResetModeButton) {
    struct Case {
        bool shuffle, program;
        ModeState shown;
    };
    // Neither flag gives Normal; otherwise the flag that is set decides.
    for (Case c : {Case{false, false, ModeState::Normal}, Case{true, false, ModeState::Shuffle},
                   Case{false, true, ModeState::Program}}) {
        PlayerFixture f;
        f.setUp();
        f.tick();
        // The flags are set directly on the disc, which leaves the button unchanged, so the mode
        // expected below has to be worked out from them by ResetModeButton.
        f.core->disc().shuffle = c.shuffle;
        f.core->disc().program = c.program;
        f.core->modeButton(ModeThird::Left);  // shows PROGRAM while the program window is open
        // Marks the program window as closed, so the button no longer has that window as a reason
        // to show PROGRAM.
        f.core->setSecondaryWindowOpen(false);
        send(f, PlayerMessage::ResetModeButton);
        EXPECT_EQ(f.core->modeState(), c.shown) << c.shuffle << c.program;
    }
}

TEST(Messages, EditorsCheckTheirPreconditions) {
    struct Case {
        const char* name;
        PlayerMessage message;
        bool select;
        const char* file;
        bool timed;
        const char* refusal;  // null: the window opens
    };
    // The conditions build up: lyrics need a selected track, timing also needs a song file other
    // than "No File", and syllables also need timed parts. Each refusal names the first condition
    // that is not met.
    const Case cases[] = {
        {"no track", PlayerMessage::OpenLyrics, false, "No File", false, "Error: Please Select A Track"},
        {"lyrics of a track without song", PlayerMessage::OpenLyrics, true, "No File", false, nullptr},
        {"timing without song file", PlayerMessage::OpenTiming, true, "No File", false,
         "Error: Please Define Lyrics First"},
        {"timing", PlayerMessage::OpenTiming, true, "SONG1.KCD", false, nullptr},
        {"syllables untimed", PlayerMessage::OpenSyllables, true, "SONG1.KCD", false,
         "Error: Please Time Lyrics First"},
        {"syllables", PlayerMessage::OpenSyllables, true, "SONG1.KCD", true, nullptr},
    };
    for (const Case& c : cases) {
        PlayerFixture f;
        // Set before the track is chosen, so the fake lyrics source can report a timed song once
        // it is asked to load track 1.
        if (c.timed) f.lyrics.timedParts[1] = 1;
        f.setUp();
        f.tick();
        // Replaces the file name after the tick has read the disc and before the track is chosen.
        std::strcpy(f.core->disc().track(1).file, c.file);
        if (c.select) {
            f.core->trackChosen(1);
            f.settle();
        }
        send(f, c.message);
        EXPECT_EQ(f.prompts.boxes, c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(f.view.editorsOpened, c.refusal ? 0 : 1) << c.name;
        // The flag follows the outcome: a refused editor must not leave the core believing that a
        // window is open.
        EXPECT_EQ(f.core->secondaryWindowOpen(), c.refusal == nullptr) << c.name;
    }
}

TEST(Messages, WindowRequests) {
    PlayerFixture f;
    f.setUp();
    send(f, PlayerMessage::OpenDiscViewer);
    // A second request opens a second viewer. Unlike the editors, viewers do not set the secondary
    // window flag.
    send(f, PlayerMessage::OpenDiscViewer);
    EXPECT_EQ(f.view.viewersOpened, 2);
    EXPECT_FALSE(f.core->secondaryWindowOpen());
    send(f, PlayerMessage::Repaint);
    // The erase variant shows that Repaint asks for the background to be cleared as well; a plain
    // redraw would log "invalidate".
    EXPECT_EQ(f.view.log.back(), "invalidate erase");
    send(f, PlayerMessage::RebuildLyrics);
    EXPECT_EQ(f.view.log.back(), "surface");
}

}  // namespace
}  // namespace karvo::test
