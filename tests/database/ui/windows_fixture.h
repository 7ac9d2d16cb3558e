/*
 * Sets up what the database window tests share: a player with a synthetic disc, a data directory,
 * and prompts that answer from a script instead of showing windows. A test stores discs with
 * addDisc(), calls readDrive() to load the disc, and passes context to the code it tests.
 * Questions from that code end up in prompts, which takes the next scripted reply and keeps a
 * record for the test to compare.
 */
#pragma once
#include <QApplication>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "database/database.h"
#include "database/database_files.h"
#include "database/ui/database_context.h"
#include "platform/prompts.h"
#include "player/player_fixture.h"
#include "support/temp_dir.h"

namespace karvo::test {

// Answers the windows' questions from a script and records each one with
// whether the hourglass was showing at that moment.
class WindowPrompts final : public Prompts {
public:
    struct Box {
        std::string text, caption;
        MessageIcon icon;
        MessageButtons buttons;
        bool hourglass;
    };
    std::deque<MessageResult> answers;
    std::deque<std::optional<std::string>> inputs;
    std::vector<Box> boxes;
    int inputsAsked = 0;

    void beep() override {}
    MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                             MessageButtons buttons) override {
        // The box is recorded before its reply is chosen, so unscripted ones are recorded too. A
        // null override cursor means that no hourglass was set.
        boxes.push_back(
            {std::string(text), std::string(caption), icon, buttons, QApplication::overrideCursor() != nullptr});
        // Without a script, a question is answered No and a plain notice Ok, so a test must script
        // Yes for anything to be deleted or replaced.
        if (answers.empty()) return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::No;
        MessageResult r = answers.front();
        answers.pop_front();
        return r;
    }
    std::optional<std::string> inputText(std::string_view, std::string_view, std::string_view) override {
        ++inputsAsked;
        // An empty script counts as cancel, which ends a caller that keeps asking until the text
        // is long enough. A scripted nullopt cancels at a chosen point.
        if (inputs.empty()) return std::nullopt;
        auto r = inputs.front();
        inputs.pop_front();
        return r;
    }
    std::optional<std::string> openFile(std::string_view, std::string_view) override { return std::nullopt; }
};

struct StoredTrack {
    int16_t number;
    std::string name;
    std::string file = "No File";
    bool play = true;
};

// A player over a three-track synthetic disc ("201530"), a data directory of
// its own and the windows' context. The player has not ticked yet.
struct WindowsFixture {
    static constexpr const char* kDriveKey = "201530";

    // write() creates no directories, so these must exist before a test can put files in SONGS.
    WindowsFixture() { files.createSongDirectories(); }

    void addDisc(const std::string& key, const std::string& artist, const std::string& title,
                 const std::vector<StoredTrack>& tracks = {}) {
        auto d = std::make_unique<DiscRecord>();
        d->discKey = key;
        d->artist = artist;
        d->title = title;
        // A failed ASSERT leaves only addDisc(), and the calling test carries on.
        ASSERT_TRUE(player.db.discCollection().insert(d));
        for (const StoredTrack& s : tracks) {
            auto t = std::make_unique<TrackRecord>();
            t->discKey = key;
            t->number = s.number;
            t->name = s.name;
            t->file = s.file;
            t->play = s.play;
            ASSERT_TRUE(player.db.trackCollection().insert(t));
        }
    }
    // Sets the player up and reads the disc in the drive.
    void readDrive() {
        // The first tick is what loads the disc. Call addDisc() for kDriveKey before this if the
        // player is to find stored names.
        player.setUp();
        player.tick();
        ASSERT_TRUE(player.core->discLoaded());
    }
    std::filesystem::path path(const std::string& name) const { return dir / name; }
    void write(const std::filesystem::path& p, const std::string& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file on return. Binary mode keeps each \r\n as given.
        std::ofstream(p, std::ios::binary) << bytes;
    }

    // dir comes first because files is built from it, and context last because it is built from
    // the members above it.
    std::filesystem::path dir = freshTestDir();
    PlayerFixture player;
    DatabaseFiles files{dir.string()};
    WindowPrompts prompts;
    DatabaseContext context{*player.core, player.db, files, prompts, player.random};
};

}  // namespace karvo::test
