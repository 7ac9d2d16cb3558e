/*
 * Runs a player core against in-memory doubles, so a test needs no window, sound output or data
 * files. PlayerFixture owns the doubles, the driver and the core; the core calls out into them,
 * and the test then reads their public fields. Time comes from a ManualClock that the fixture
 * advances by hand. A test fills the doubles first (stored settings, disc records, timed songs),
 * then calls setUp(), then tick(), whose first call reads the disc.
 */
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cd/cd_driver.h"
#include "cd/null_sink.h"
#include "cd/synthetic_disc.h"
#include "database/database.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "player/player_core.h"
#include "player/player_services.h"
#include "player/player_view.h"

namespace karvo::test {

// Remembers what the core showed: the latest state and a log of calls.
class RecordingPlayerView final : public PlayerView {
public:
    std::string caption;
    // Holds the latest name per button; the names shown before it survive in the log alone.
    std::map<ButtonId, std::string> bitmaps;
    std::optional<ModeState> mode;
    std::vector<int> trackList;
    std::optional<int> selected;
    std::string timeText;
    std::vector<std::pair<std::string, int>> statusDraws;  // text, x
    std::vector<std::string> log;
    int viewersOpened = 0;
    int programWindows = 0;
    int editorsOpened = 0;
    int windowRestores = 0;
    int drawCalls = 0;  // anything that paints or lays out
    // Not logged. Reading with [] adds a missing item as false, so an item the core never set
    // reads as unchecked.
    std::map<MenuCheck, bool> checks;
    // Empty until the core calls enableImportDatabase(), which keeps "not told yet" apart from
    // "told false".
    std::optional<bool> importEnabled;
    std::vector<int> windowPlacement;  // left, top, width, height

    // The comma finishes the assignment before note() runs, so the entry is built from the new
    // caption.
    void setCaption(std::string_view text) override { caption = text, note("caption " + caption); }
    void setButtonBitmap(ButtonId button, std::string_view name) override {
        bitmaps[button] = name;
        note("bitmap " + std::to_string(static_cast<int>(button)) + " " + std::string(name));
    }
    void setModeButton(ModeState state) override { mode = state, note("mode " + std::to_string(int(state))); }
    void setMenuCheck(MenuCheck item, bool checked) override { checks[item] = checked; }
    void enableImportDatabase(bool enabled) override { importEnabled = enabled; }
    void setTrackList(std::span<const int> tracks) override {
        trackList.assign(tracks.begin(), tracks.end());
        // A new list drops the selection, so selectTrack() has to come after setTrackList() for
        // selected to keep a value.
        selected.reset();
        note("tracklist");
    }
    void selectTrack(std::optional<int> track) override { selected = track, note("select"); }
    void showTimeText(std::string_view text, bool clearFirst) override {
        timeText = text;
        // For the text "1:05" the entry is "time 1:05", or "time 1:05 cleared" when the area is
        // cleared first.
        note(std::string("time ") + timeText + (clearFirst ? " cleared" : ""));
    }
    void clearStatusArea() override { note("clear status"); }
    void drawStatusWord(std::string_view text, int x) override {
        // Status words bypass note(): they leave no log entry, and drawCalls has to be raised here
        // separately.
        statusDraws.emplace_back(std::string(text), x);
        ++drawCalls;
    }
    void redrawVolumeKnob(bool) override { note("knob"); }
    void invalidate(bool erase) override { note(erase ? "invalidate erase" : "invalidate"); }
    void invalidateLyrics(int) override { note("invalidate lyrics"); }
    void rebuildLyricsSurface() override { note("surface"); }
    void setWindowSize(int w, int h) override { note("size " + std::to_string(w) + "x" + std::to_string(h)); }
    void placeWindow(int left, int top, int w, int h) override {
        windowPlacement = {left, top, w, h};
        note("place");
    }
    void restoreWindow() override { ++windowRestores, note("restore"); }
    void drawPlaylistRuler(std::span<const int>, bool) override { note("playlist ruler"); }
    void drawTrackRuler(std::optional<int>) override { note("track ruler"); }
    void showPlaylistPosition(std::span<const int>, int, DiscPosition position) override {
        playlistShown = position;
        note("playlist position");
    }
    DiscPosition playlistShown;
    void openProgramWindow() override { ++programWindows, note("program window"); }
    void openDiscViewer() override { ++viewersOpened, note("viewer"); }
    void openLyricsWindow(int track) override {
        // Counted and logged before the callback runs, so a window opened by the callback already
        // finds this opening recorded. The counter is shared with the timing and syllable dialogs.
        ++editorsOpened, note("lyrics window");
        if (lyricsWindowOpener) lyricsWindowOpener(track);
    }
    std::function<void(int track)> lyricsWindowOpener;  // the window's own, where a test has one
    void openTimingDialog(int) override { ++editorsOpened, note("timing dialog"); }
    void openSyllableDialog(int) override { ++editorsOpened, note("syllable dialog"); }

    // Compares whole entries: looking for "invalidate" does not find "invalidate erase".
    bool logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

private:
    // Raises drawCalls for every entry, window openings included. Unless a test changes these
    // fields itself, drawCalls equals log.size() plus statusDraws.size().
    void note(std::string entry) {
        ++drawCalls;
        log.push_back(std::move(entry));
    }
};

// Answers boxes from `answers`, then with Ok, and remembers what was shown.
class OkPrompts final : public Prompts {
public:
    int beeps = 0;
    std::vector<std::string> boxes;  // "caption: text"
    // Used up from the front, one per box. With a single answer queued, the first box returns it
    // and the second returns Ok.
    std::deque<MessageResult> answers;

    void beep() override { ++beeps; }
    MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                             MessageButtons) override {
        // A different icon marks the test as failed, but the box is still recorded and answered,
        // because EXPECT_EQ does not leave the function.
        EXPECT_EQ(icon, MessageIcon::Exclamation);
        boxes.push_back(std::string(caption) + ": " + std::string(text));
        if (answers.empty()) return MessageResult::Ok;
        MessageResult answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> inputText(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> openFile(std::string_view, std::string_view) override { return std::nullopt; }
};

// The data files in memory.
class MemoryFiles final : public PlayerFiles {
public:
    // Serves both directions: what a test puts here before setUp() is what the core loads, and
    // saveSettings() overwrites it with what the core saves.
    SettingsRecord stored;
    int databaseSaves = 0;
    int settingsSaves = 0;
    bool directoriesMade = false;
    bool oldDatabase = false;

    bool makeSongDirectories() override { return directoriesMade = true; }
    // Text that loadDatabase() hands back as its notice; empty stands for a load with nothing to
    // report.
    std::string damagedNotice;
    // Leaves the Database untouched, so records inserted beforehand by PlayerFixture::store() are
    // not replaced by the load.
    std::string loadDatabase(Database&) override { return damagedNotice; }
    bool saveDatabase(const Database&) override { return ++databaseSaves, true; }
    SettingsRecord loadSettings() override { return stored; }
    bool saveSettings(const SettingsRecord& s) override {
        stored = s;
        return ++settingsSaves, true;
    }
    bool oldDatabaseExists() override { return oldDatabase; }
};

// Songs by track: a track listed here has a timed song of that many parts.
class FakeLyrics final : public LyricsSource {
public:
    std::map<int, int> timedParts;
    int loads = 0, resets = 0;
    bool loadSong(CurrentDisc& disc, int track) override {
        ++loads;
        auto it = timedParts.find(track);
        // Written for unlisted tracks too, so a count left from an earlier load goes back to 0.
        // With timedParts[1] = 1, track 1 gets one part and the call returns true; track 2 gets 0
        // and false.
        disc.track(track).partCount = it == timedParts.end() ? 0 : it->second;
        return it != timedParts.end();
    }
    void clearSong() override {}
    void resetDisplay() override { ++resets; }
    void resetSkipCounts() override {}
};

// Three ticks make 999 ms, just short of a second, so a test that needs a full second has to tick
// four times.
constexpr int kTickMs = 333;

// The real driver over a synthetic disc and a silent, clock-paced output,
// and a core that has been set up. Nothing has ticked yet.
struct PlayerFixture {
    // The default lengths give the disc that the tests look up under the key "201530": 20, 15 and
    // 30 written one after the other.
    explicit PlayerFixture(std::vector<int> seconds = {20, 15, 30}, bool autoplay = false)
        : PlayerFixture(SyntheticDisc::withSeconds(seconds), autoplay) {}
    explicit PlayerFixture(std::unique_ptr<SyntheticDisc> d, bool autoplay = false) {
        // Taken before the move below empties d. The driver owns the disc from then on; drive is a
        // borrowed pointer that lets tests change the disc, and it is valid as long as cd is.
        drive = d.get();
        cd = std::make_unique<CdDriver>(std::move(d), std::make_unique<NullSink>(clock), clock);
        // Reaches the core through loadSettings(), so it has to be in place before setUp().
        files.stored.autoplayUnrecognized = autoplay;
        core = std::make_unique<PlayerCore>(*cd, db, files, view, prompts, random);
        core->setLyricsSource(&lyrics);
    }
    ~PlayerFixture() {
        // The core was built on *cd, so it is destroyed while the driver is still there and open;
        // the driver is closed after that.
        core.reset();
        cd->cdClose();
    }

    // A failed ASSERT_TRUE returns from this function alone. The calling test goes on, with the
    // failure already recorded.
    void setUp() { ASSERT_TRUE(core->setUp().ok); }
    // One timer period passes, then the tick.
    void tick(int count = 1) {
        // The driver settles twice: first to catch up with the new time before the core looks at
        // it, then to carry out what the tick asked for before the test looks. tick(5) covers 1665
        // ms.
        for (int i = 0; i < count; ++i) {
            clock.advanceMs(kTickMs);
            cd->settle();
            core->tick();
            cd->settle();
        }
    }
    // Play time passes without a tick (a late timer).
    void advanceMs(int64_t ms) {
        // The core learns of this time at its next tick(), which adds another 333 ms of its own.
        clock.advanceMs(ms);
        cd->settle();
    }
    void settle() { cd->settle(); }
    // Sets up, reads the disc and starts play at the first node.
    void playing() {
        // The first tick reads the disc, so it must come before playPause(). The second lets 333
        // ms pass with play started, which leaves the clock 666 ms on from the start.
        setUp();
        tick();
        core->playPause();
        settle();
        tick();
    }
    // The disc as the database stores it.
    void store(const std::string& key, const std::string& lastPosition, bool shuffle = false, bool program = false,
               const std::string& prgList = "") {
        // Inserted directly into db, without going through files, so databaseSaves stays as it
        // was.
        auto r = std::make_unique<DiscRecord>();
        r->discKey = key;
        r->lastPosition = lastPosition;
        r->artist = "Artist";
        r->title = "Title";
        r->shuffle = shuffle;
        r->program = program;
        r->prgList = prgList;
        ASSERT_TRUE(db.discCollection().insert(r));
    }
    int currentTrack() const { return core->order().currentTrack(); }
    // Returns a copy, so a test can keep the value and compare it after the core has moved on or
    // shut down.
    std::string lastPosition() const { return core->disc().lastPosition; }

    // Members are destroyed in reverse order. The clock stands before the driver and sink that use
    // it, and the doubles before the core that refers to them.
    ManualClock clock;
    SyntheticDisc* drive = nullptr;
    std::unique_ptr<CdDriver> cd;
    Database db;
    MemoryFiles files;
    RecordingPlayerView view;
    OkPrompts prompts;
    FixedRandom random{7};
    FakeLyrics lyrics;
    std::unique_ptr<PlayerCore> core;
};

}  // namespace karvo::test
