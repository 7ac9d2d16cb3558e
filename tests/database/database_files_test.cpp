/*
 * Runs loading and saving of the database and settings files in real folders, through file systems
 * that pass calls on, fail a chosen call or refuse writes. A save goes through a temporary file
 * that is written, synced, closed and renamed before the folder is synced, so the tests compare
 * whole files before and after each failure. Loading sets damaged database files aside but deletes
 * a settings file of the wrong size. Failures travel from DatabaseFiles to SaveFailureTeller, and
 * the scripted prompts record what it says.
 */
#include "database/database_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "database/current_disc.h"
#include "database/database.h"
#include "database/files_test_util.h"
#include "database/stream_test_util.h"
#include "platform/profile.h"
#include "platform/save_failures.h"
#include "support/scripted_prompts.h"

namespace karvo {
namespace {

using test::Bytes;
using test::bytesOf;
using test::fixtureDir;
using test::freshDir;
using test::hex;
using test::namesIn;
using test::readAll;
using test::textBytes;
using test::writeAll;
using test::operator+;
namespace fs = std::filesystem;

// Adds one disc with tracks numbered from 1. The ASSERT macros return from this function alone,
// which is why it returns void; after a failed insert the calling test still goes on.
void addDisc(Database& db, const std::string& key, const std::string& artist, int tracks) {
    auto disc = std::make_unique<DiscRecord>();
    disc->discKey = key;
    disc->lastPosition = "None";
    disc->artist = artist;
    disc->title = "Title of " + key;
    ASSERT_TRUE(db.discCollection().insert(disc)) << key;
    for (int i = 1; i <= tracks; ++i) {
        auto track = std::make_unique<TrackRecord>();
        track->number = static_cast<int16_t>(i);
        track->discKey = key;
        track->name = "Track " + std::to_string(i) + " of " + key;
        track->file = "No File";
        ASSERT_TRUE(db.trackCollection().insert(track)) << key << " " << i;
    }
}

// A database big enough that each file takes several buffer writes.
Database sampleDatabase(int discs = 60) {
    Database db;
    // The keys climb from 100000 in steps of 37, up to 102183 for 60 discs. All have six digits,
    // so text order and number order agree and the records arrive already sorted.
    for (int i = 0; i < discs; ++i) addDisc(db, std::to_string(100000 + i * 37), "Artist " + std::to_string(i), 3);
    return db;
}

// Flattens a database into one string, discs before the bar and tracks after it. It covers only
// keys, artists, titles and track numbers, and an absent collection looks like an empty one, so
// tests that care about other fields or about null pointers check them separately.
std::string describe(const Database& db) {
    std::string s;
    if (db.discs)
        for (int i = 0; i < db.discs->count(); ++i)
            s += db.discs->at(i).discKey + "/" + db.discs->at(i).artist + "/" + db.discs->at(i).title + ";";
    s += "|";
    if (db.tracks)
        for (int i = 0; i < db.tracks->count(); ++i)
            s += db.tracks->at(i).discKey + ":" + std::to_string(db.tracks->at(i).number) + ";";
    return s;
}

// Compares settings through their encoded form, so whatever reaches the file counts, and a
// mismatch prints as readable hex.
std::string settingsHex(const SettingsRecord& record) {
    const SettingsBytes bytes = encodeSettingsRecord(record);
    return hex(Bytes(bytes.begin(), bytes.end()));
}

TEST(DatabaseFiles, FirstStartWithoutFiles) {
    fs::path dir = freshDir("first_start");
    DatabaseFiles files(dir.string());
    files.createSongDirectories();
    Database db;
    DatabaseLoad load = files.load(db);
    EXPECT_FALSE(db.discs);
    EXPECT_FALSE(db.tracks);
    EXPECT_TRUE(load.damaged.empty());
    EXPECT_EQ(load.notice(), "");
    SettingsLoad settings = files.loadSettings();
    EXPECT_EQ(settings.state, FileState::Missing);
    EXPECT_EQ(settingsHex(settings.record), settingsHex(SettingsRecord{}));

    ASSERT_TRUE(files.save(db).ok());
    // An absent collection is still written, as two zero bytes, so both files exist after the
    // first save.
    EXPECT_EQ(hex(readAll(dir / "KARVO.CDI")), "00 00");
    EXPECT_EQ(hex(readAll(dir / "KARVO.TRI")), "00 00");
    ASSERT_TRUE(files.saveSettings(settings.record));
    EXPECT_EQ(readAll(dir / "KARVO.DAT").size(), kSettingsRecordSize);
    EXPECT_TRUE(fs::is_directory(dir / "SONGS" / "TRADE"));
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"KARVO.CDI", "KARVO.DAT", "KARVO.TRI", "SONGS"}));
}

TEST(DatabaseFiles, FixtureLoadsAndSavesToTheSameBytes) {
    fs::path dir = freshDir("fixture_round_trip");
    for (const char* name : {"KARVO.CDI", "KARVO.TRI", "KARVO.DAT"}) fs::copy_file(fixtureDir() / name, dir / name);
    DatabaseFiles files(dir.string());
    Database db;
    ASSERT_TRUE(files.load(db).damaged.empty());
    ASSERT_TRUE(db.discs && db.tracks);
    // Disc keys sort as text, so "1000" comes before "245198301". Track numbers sort as numbers,
    // so 2 comes before 10. The é stays the single byte 0xE9 and is not converted to UTF-8.
    EXPECT_EQ(describe(db),
              "1000/Caf\xE9 Trio/;245198301/The \"Quoted\" Band/Back\\slash\tTab;|"
              "1000:1;245198301:1;245198301:2;245198301:10;");
    EXPECT_EQ(db.discs->at(1).prgList, "01SI02");
    EXPECT_TRUE(db.discs->at(1).shuffle && db.discs->at(1).program && !db.discs->at(1).repeat);
    EXPECT_EQ(db.tracks->at(1).file, "00000001.KCD");
    EXPECT_FALSE(db.tracks->at(2).play);

    SettingsLoad settings = files.loadSettings();
    ASSERT_EQ(settings.state, FileState::Read);
    EXPECT_EQ(settings.record.windowHeights[0], 300);
    EXPECT_EQ(settings.record.lyricMark, 0.25);
    EXPECT_STREQ(settings.record.lyricFontFace, "Arial");
    EXPECT_EQ(settings.record.skip.circularSkipAction, SkipAction::None);

    // Saving what was just loaded must give back the fixture byte for byte, which also guards the
    // fields that describe() leaves out.
    ASSERT_TRUE(files.save(db).ok());
    ASSERT_TRUE(files.saveSettings(settings.record));
    for (const char* name : {"KARVO.CDI", "KARVO.TRI", "KARVO.DAT"})
        EXPECT_EQ(hex(readAll(dir / name)), hex(readAll(fixtureDir() / name))) << name;
}

TEST(DatabaseFiles, FindsAndKeepsFileNamesOfAnyCase) {
    fs::path dir = freshDir("any_case");
    fs::copy_file(fixtureDir() / "KARVO.CDI", dir / "karvo.cdi");
    fs::copy_file(fixtureDir() / "KARVO.DAT", dir / "Karvo.Dat");
    fs::create_directories(dir / "songs");
    DatabaseFiles files(dir.string());
    files.createSongDirectories();
    Database db;
    files.load(db);
    ASSERT_TRUE(db.discs);
    EXPECT_EQ(db.discs->count(), 2);
    EXPECT_EQ(files.loadSettings().state, FileState::Read);
    ASSERT_TRUE(files.save(db).ok());
    ASSERT_TRUE(files.saveSettings(SettingsRecord{}));
    // The existing spellings are reused for files and folder. Only the track file, which was not
    // there before, gets the standard upper-case name; a second file differing in case would show
    // up in this list.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"KARVO.TRI", "Karvo.Dat", "karvo.cdi", "songs"}));
    EXPECT_TRUE(fs::is_directory(dir / "songs" / "TRADE"));
}

TEST(DatabaseFiles, SaveThroughALinkReplacesItsTarget) {
    fs::path dir = freshDir("linked");
    fs::create_directories(dir / "elsewhere");
    writeAll(dir / "elsewhere" / "discs", bytesOf({0, 0}));
    fs::create_symlink(dir / "elsewhere" / "discs", dir / "KARVO.CDI");
    DatabaseFiles files(dir.string());
    ASSERT_TRUE(files.save(sampleDatabase(2)).ok());
    // A rename onto the link itself would put a plain file in its place and leave the target with
    // its old two bytes. The save therefore has to follow the link first and replace the file it
    // points to.
    EXPECT_TRUE(fs::is_symlink(dir / "KARVO.CDI"));
    EXPECT_GT(readAll(dir / "elsewhere" / "discs").size(), 2u);
    EXPECT_EQ(namesIn(dir / "elsewhere"), std::vector<std::string>{"discs"});
}

TEST(DatabaseFiles, SaveAndLoadKeepEveryRecord) {
    fs::path dir = freshDir("round_trip");
    Database db = sampleDatabase();
    DatabaseFiles files(dir.string());
    ASSERT_TRUE(files.save(db).ok());
    Database back;
    // Loads into a second, empty database, so nothing can be left over from the one that was
    // saved.
    ASSERT_TRUE(files.load(back).damaged.empty());
    EXPECT_EQ(describe(back), describe(db));
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"KARVO.CDI", "KARVO.TRI"})) << "no temporary file left";
}

// Disc and track files that open but do not read cleanly.
struct DamageCase {
    const char* what;
    std::string_view file;
    Bytes bytes;
};

// Builds one disc item: tag 1004 with the low byte first (EC 03), the key, five empty texts and
// three zero bytes.
Bytes discItem(const std::string& key) {
    return bytesOf({0xEC, 0x03}) + textBytes(key) + textBytes("") + textBytes("") + textBytes("") + textBytes("") +
           textBytes("") + bytesOf({0, 0, 0});
}
// Builds one track item: tag 1003 (EB 03), the number, the key, the name "n", an empty file and a
// final 1. The number's high byte is fixed at zero, so it must stay within 0 to 255.
Bytes trackItem(int number, const std::string& key) {
    return bytesOf({0xEB, 0x03, number, 0}) + textBytes(key) + textBytes("n") + textBytes("") + bytesOf({1});
}
// Writes tag and count as two bytes each, low byte first, followed by 200 and 10 in the same form.
// Tag 1005 becomes ED 03, count 16381 becomes FD 3F, and -1 becomes FF FF because both halves are
// masked.
Bytes header(int tag, int count) {
    return bytesOf({tag & 0xFF, tag >> 8, count & 0xFF, (count >> 8) & 0xFF, 200, 0, 10, 0});
}

// Each entry breaks one rule of the format. Tag 1005 opens a disc list and 1006 a track list, and
// each may hold only its own kind of item. The order must rise strictly: "245" before "1000" is
// damage because keys compare as text, track 10 before 2 because numbers compare as numbers, and
// equal keys are damage too.
std::vector<DamageCase> damageCases() {
    return {
        {"header cut short", kDiscFileName, bytesOf({0xED, 0x03, 0x01, 0x00})},
        {"unknown TypeTag", kDiscFileName, bytesOf({0x39, 0x30, 0, 0, 0, 0, 0, 0})},
        {"negative Count", kDiscFileName, header(1005, -1) + bytesOf({0})},
        {"Count above 16380", kDiscFileName, header(1005, 16381) + bytesOf({0})},
        {"items end early", kDiscFileName, header(1005, 2) + discItem("1")},
        {"a track inside the disc list", kDiscFileName, header(1005, 1) + trackItem(1, "1") + bytesOf({0})},
        {"an absent item", kDiscFileName, header(1005, 1) + bytesOf({0, 0, 0})},
        {"disc keys out of order", kDiscFileName, header(1005, 2) + discItem("245") + discItem("1000") + bytesOf({0})},
        {"equal disc keys", kDiscFileName, header(1005, 2) + discItem("245") + discItem("245") + bytesOf({0})},
        {"a track list in the disc file", kDiscFileName, header(1006, 0) + bytesOf({0})},
        {"track numbers out of order", kTrackFileName,
         header(1006, 2) + trackItem(10, "245") + trackItem(2, "245") + bytesOf({0})},
        {"a disc inside the track list", kTrackFileName, header(1006, 1) + discItem("1") + bytesOf({0})},
        {"unknown TypeTag in the track file", kTrackFileName, bytesOf({0x01, 0x00})},
    };
}

TEST(DatabaseFiles, DamagedFileIsSetAsideAndReported) {
    for (const auto& c : damageCases()) {
        // Each case needs an empty folder: a ".damaged" file left by the case before would push
        // the new one on to a numbered name.
        fs::path dir = freshDir("damaged");
        std::string name(c.file);
        std::string other(c.file == kDiscFileName ? kTrackFileName : kDiscFileName);
        writeAll(dir / name, c.bytes);
        // The partner file is always good, so each case also shows that damage in one file does
        // not stop the other from loading.
        fs::copy_file(fixtureDir() / other, dir / other);
        DatabaseFiles files(dir.string());
        Database db;
        DatabaseLoad load = files.load(db);
        ASSERT_EQ(load.damaged.size(), 1u) << c.what;
        EXPECT_EQ(load.damaged[0].name, name) << c.what;
        EXPECT_EQ(load.damaged[0].movedTo, name + ".damaged") << c.what;
        EXPECT_NE(load.notice().find(name + ".damaged"), std::string::npos) << c.what << ": " << load.notice();
        EXPECT_EQ(hex(readAll(dir / (name + ".damaged"))), hex(c.bytes)) << c.what;
        EXPECT_FALSE(fs::exists(dir / name)) << c.what;
        bool discsDamaged = c.file == kDiscFileName;
        EXPECT_EQ(static_cast<bool>(db.discs), !discsDamaged) << c.what << ": the damaged collection starts absent";
        EXPECT_EQ(static_cast<bool>(db.tracks), discsDamaged) << c.what << ": the other one is loaded";

        // The damaged file's name is free again, so this save creates a new file there. The copy
        // set aside must survive it unchanged.
        ASSERT_TRUE(files.save(db).ok()) << c.what;
        EXPECT_EQ(hex(readAll(dir / (name + ".damaged"))), hex(c.bytes)) << c.what << ": kept after the save";
    }
}

TEST(DatabaseFiles, SetAsideNamesAreNumbered) {
    fs::path dir = freshDir("numbered");
    writeAll(dir / "KARVO.CDI.damaged", bytesOf({1}));
    writeAll(dir / "KARVO.CDI.damaged.1", bytesOf({2}));
    writeAll(dir / "KARVO.CDI", bytesOf({0x39, 0x30}));
    DatabaseFiles files(dir.string());
    Database db;
    DatabaseLoad load = files.load(db);
    ASSERT_EQ(load.damaged.size(), 1u);
    // The plain name and number 1 are both taken, so the search moves on to 2 and no earlier copy
    // is overwritten.
    EXPECT_EQ(load.damaged[0].movedTo, "KARVO.CDI.damaged.2");
    EXPECT_EQ(hex(readAll(dir / "KARVO.CDI.damaged")), "01");
    EXPECT_EQ(hex(readAll(dir / "KARVO.CDI.damaged.2")), "39 30");
}

TEST(DatabaseFiles, DamagedFileThatCannotBeMovedIsNeverWrittenOver) {
    fs::path dir = freshDir("cannot_move");
    writeAll(dir / "KARVO.TRI", bytesOf({0x39, 0x30}));
    struct NoRename : test::FailingFileSystem {
        // Refuses each rename with a nonzero code, so the damaged file cannot be moved out of the
        // way.
        int rename(const std::string&, const std::string&) override { return 13; }
    } noRename;
    DatabaseFiles files(dir.string(), noRename);
    Database db;
    DatabaseLoad load = files.load(db);
    ASSERT_EQ(load.damaged.size(), 1u);
    // An empty movedTo means the damaged file is still in its place. Its content exists nowhere
    // else, so the save below must report failure rather than replace it.
    EXPECT_EQ(load.damaged[0].movedTo, "");
    EXPECT_NE(load.notice().find("will not be written over"), std::string::npos) << load.notice();
    addDisc(db, "245", "A", 1);
    SaveFailures saved = files.save(db);
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(hex(readAll(dir / "KARVO.TRI")), "39 30");
}

TEST(DatabaseFiles, EmptyFileIsNoCollectionAndNotDamage) {
    fs::path dir = freshDir("empty_file");
    writeAll(dir / "KARVO.CDI", {});
    DatabaseFiles files(dir.string());
    Database db;
    // A file of no bytes loads as an absent collection and stays where it is. That differs from a
    // header cut short after its first bytes, and from an empty settings file, which both count as
    // damage.
    EXPECT_TRUE(files.load(db).damaged.empty());
    EXPECT_FALSE(db.discs);
    EXPECT_TRUE(fs::exists(dir / "KARVO.CDI"));
}

// Each call of a save fails in turn: the file holds its old content or,
// once the rename went through, all of the new one; never a part.
TEST(DatabaseFiles, InterruptedSaveLeavesTheOldFileWhole) {
    fs::path dir = freshDir("interrupted");
    Database oldDb = sampleDatabase(40);
    Database newDb = sampleDatabase(100);
    {
        DatabaseFiles plain(dir.string());
        ASSERT_TRUE(plain.save(oldDb).ok());
    }
    const Bytes oldDiscs = readAll(dir / "KARVO.CDI"), oldTracks = readAll(dir / "KARVO.TRI");
    fs::path newDir = freshDir("interrupted_new");
    DatabaseFiles(newDir.string()).save(newDb);
    const Bytes newDiscs = readAll(newDir / "KARVO.CDI"), newTracks = readAll(newDir / "KARVO.TRI");
    // With more than two buffers of data, a failing write can also fall in the middle of a file,
    // not just at its start or end.
    ASSERT_GT(newDiscs.size(), 2 * kDatabaseBufferSize) << "the test needs several buffer writes";

    std::set<std::string> callsSeen;
    // Raises failAt until a save needs fewer calls than that, which means each call has failed
    // once. Both files are written back first, because a failure late in the round before may have
    // left new content in place.
    for (int failAt = 1;; ++failAt) {
        writeAll(dir / "KARVO.CDI", oldDiscs);
        writeAll(dir / "KARVO.TRI", oldTracks);
        test::FailingFileSystem failing;
        failing.failAt = failAt;
        DatabaseFiles files(dir.string(), failing);
        SaveFailures result = files.save(newDb);
        if (failing.calls < failAt) {
            EXPECT_TRUE(result.ok());
            break;
        }
        // Cuts the failed call to its first word, so that the path drops out. Folder syncs get
        // their second word back, to be told apart from syncs of a file.
        callsSeen.insert(failing.failedCall.substr(0, failing.failedCall.find(' ')) +
                         (failing.failedCall.starts_with("sync folder") ? " folder" : ""));
        EXPECT_FALSE(result.ok()) << "failing call " << failAt << " (" << failing.failedCall << ") was not reported";
        // The files are replaced one after the other, so new discs beside old tracks is an allowed
        // outcome. Each is compared on its own for that reason.
        Bytes discs = readAll(dir / "KARVO.CDI"), tracks = readAll(dir / "KARVO.TRI");
        EXPECT_TRUE(discs == oldDiscs || discs == newDiscs) << "KARVO.CDI torn by " << failing.failedCall;
        EXPECT_TRUE(tracks == oldTracks || tracks == newTracks) << "KARVO.TRI torn by " << failing.failedCall;
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"KARVO.CDI", "KARVO.TRI"}))
            << "left behind after " << failing.failedCall;
        // Each file is written on its own: a failure in one still writes the other.
        if (failing.failedCall.find("KARVO.CDI.tmp") != std::string::npos) {
            EXPECT_EQ(tracks, newTracks) << "KARVO.TRI not written after " << failing.failedCall;
        }
        if (failing.failedCall.find("KARVO.TRI.tmp") != std::string::npos) {
            EXPECT_EQ(discs, newDiscs) << "KARVO.CDI lost after " << failing.failedCall;
        }
    }
    // Makes sure the loop really met each kind of call. A save that skipped the sync, for example,
    // would pass all the checks above.
    EXPECT_EQ(callsSeen, (std::set<std::string>{"close", "open", "rename", "sync", "sync folder", "write"}));
}

struct SettingsFileCase {
    const char* what;
    size_t size;
    FileState state;
    bool deleted;
};

TEST(DatabaseFiles, SettingsFileOfTheWrongSizeIsDeleted) {
    const SettingsFileCase cases[] = {
        {"84 bytes", 84, FileState::Damaged, true},
        {"86 bytes", 86, FileState::Damaged, true},
        {"empty", 0, FileState::Damaged, true},
        {"85 bytes", 85, FileState::Read, false},
    };
    for (const auto& c : cases) {
        fs::path dir = freshDir("settings_size");
        Bytes bytes = readAll(fixtureDir() / "KARVO.DAT");
        // Cuts the fixture short or pads it with 0x55. The 86-byte case is thus a good record with
        // one byte too many, and it is still refused.
        bytes.resize(c.size, 0x55);
        writeAll(dir / "KARVO.DAT", bytes);
        DatabaseFiles files(dir.string());
        SettingsLoad load = files.loadSettings();
        EXPECT_EQ(load.state, c.state) << c.what;
        EXPECT_EQ(load.deleted, c.deleted) << c.what;
        EXPECT_EQ(fs::exists(dir / "KARVO.DAT"), !c.deleted) << c.what;
        // The fixture has height 300 and the defaults 200, so this value tells which record came
        // back. The left edge is 10 in both and must come out the same either way.
        EXPECT_EQ(load.record.windowHeights[0], c.deleted ? 200 : 300) << c.what << ": defaults after a deletion";
        EXPECT_EQ(load.record.windowLeft, 10) << c.what;
    }
}

// A settings file that cannot be written is reported; the database is saved
// all the same.
TEST(DatabaseFiles, UnwritableSettingsCostNothingElse) {
    fs::path dir = freshDir("settings_unwritable");
    struct NoSettings : FileSystem {
        std::unique_ptr<RawFile> open(const std::string& path, OpenMode mode, int& osError) override {
            // Matches any path that contains the name, so creating the temporary file beside it
            // fails as well. Everything else, reading included, goes to the real file system.
            if (path.find("KARVO.DAT") != std::string::npos && mode == OpenMode::Create) {
                osError = 28;  // ENOSPC
                return nullptr;
            }
            return FileSystem::open(path, mode, osError);
        }
    } noSettings;
    DatabaseFiles files(dir.string(), noSettings);
    Database db;
    CurrentDisc disc;
    const int32_t lengths[] = {245, 198, 301};
    // These lengths give the key "245198301", under which the disc is looked up after the reload.
    std::strcpy(disc.discKey, makeDiscKey(lengths).c_str());
    disc.trackCount = 3;
    std::strcpy(disc.artist, "Stored at the end");
    // The database is still empty here, so the disc and its three tracks found on disk later can
    // only come from this call storing the current disc before it writes the files.
    EndOfRunSave saved = saveAtEndOfRun(files, db, disc, true, SettingsRecord{});
    EXPECT_TRUE(saved.database.ok());
    EXPECT_FALSE(saved.settingsSaved);
    EXPECT_NE(saved.settingsError.find("KARVO.DAT"), std::string::npos) << saved.settingsError;
    EXPECT_FALSE(fs::exists(dir / "KARVO.DAT"));

    Database back;
    DatabaseFiles(dir.string()).load(back);
    ASSERT_TRUE(back.discs && back.tracks);
    ASSERT_NE(back.disc("245198301"), nullptr);
    EXPECT_EQ(back.disc("245198301")->artist, "Stored at the end");
    EXPECT_EQ(back.tracks->count(), 3);
}

TEST(DatabaseFiles, InterruptedSettingsSaveKeepsTheOldRecord) {
    fs::path dir = freshDir("settings_interrupted");
    const Bytes old = readAll(fixtureDir() / "KARVO.DAT");
    // Counts up as the database test does: the loop ends once a save finishes in fewer than failAt
    // calls.
    for (int failAt = 1;; ++failAt) {
        writeAll(dir / "KARVO.DAT", old);
        test::FailingFileSystem failing;
        failing.failAt = failAt;
        std::string error;
        // Uses a new DatabaseFiles in each round, so no state of a failed attempt reaches the next
        // one.
        bool ok = DatabaseFiles(dir.string(), failing).saveSettings(SettingsRecord{}, &error);
        if (failing.calls < failAt) {
            EXPECT_TRUE(ok) << error;
            EXPECT_GE(failAt, 6) << "open, write, sync, close, rename and folder sync each failed once";
            break;
        }
        EXPECT_FALSE(ok) << failing.failedCall;
        EXPECT_FALSE(error.empty()) << failing.failedCall;
        Bytes now = readAll(dir / "KARVO.DAT");
        // The folder sync comes after the rename, so when it fails the new record may already
        // stand although the save reports failure. In all other cases the old bytes must be
        // intact.
        EXPECT_TRUE(now == old || failing.failedCall.starts_with("sync folder")) << failing.failedCall;
        EXPECT_EQ(now.size(), kSettingsRecordSize) << failing.failedCall;
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{"KARVO.DAT"}) << failing.failedCall;
    }
}

// Every file the data folder holds, each call of its replacement failing in
// turn: one message box names the file and the system's reason, the file is
// whole (old, or new once the rename went through), and the next save, on a
// healthy disk, writes it.
TEST(DatabaseFiles, EveryFailedWriteIsToldAndTheNextSaveSucceeds) {
    struct Target {
        const char* file;
        // Saves something new through `files`; true when it went through.
        std::function<bool(DatabaseFiles& files, int round)> save;
    };
    auto profileSave = [](const char* name) {
        // The inner function outlives this call, so it copies the name pointer; the names passed
        // in are string literals and stay valid.
        return [name](DatabaseFiles& files, int round) {
            // Writing through profileWriter() sends the profile files through the same file system
            // and teller as the database, so the injected fault and the message apply to them too.
            ProfileFile ini(files.pathOf(name), files.profileWriter());
            return ini.writeString("Section", "Key", "value " + std::to_string(round));
        };
    };
    const Target targets[] = {
        {"KARVO.CDI",
         [](DatabaseFiles& files, int round) {
             // Round 1 saves three discs and round 2 four, so old and new content differ and a mix
             // of both would be noticed.
             Database db = sampleDatabase(round + 2);
             // Saves the discs alone. Writing both files would work too, but the track file would
             // then change beside the one under test.
             return files.save(db, DatabaseParts{true, false}).ok();
         }},
        {"KARVO.TRI",
         [](DatabaseFiles& files, int round) {
             Database db = sampleDatabase(round + 2);
             return files.save(db, DatabaseParts{false, true}).ok();
         }},
        {"KARVO.DAT",
         [](DatabaseFiles& files, int round) {
             SettingsRecord r;
             // The round number becomes the stored value, so the two rounds write different
             // records of equal size.
             r.windowLeft = static_cast<int16_t>(round);
             return files.saveSettings(r);
         }},
        {"WIN.INI", profileSave("WIN.INI")},
        {"KARVO.INI", profileSave("KARVO.INI")},
    };
    const char* calls[] = {"open", "write", "sync", "close", "rename", "sync folder"};
    for (const Target& target : targets) {
        for (const char* call : calls) {
            SCOPED_TRACE(std::string(target.file) + ", failing " + call);
            fs::path dir = freshDir("told_" + std::string(target.file) + "_" + call);
            {
                // Round 1 runs without faults to put the old content in place, which the failed
                // round 2 must not damage.
                DatabaseFiles healthy(dir.string());
                ASSERT_TRUE(target.save(healthy, 1));
            }
            const Bytes before = readAll(dir / target.file);
            test::FaultOnFile faulty(target.file, call);
            test::ScriptedPrompts prompts;
            SaveFailureTeller teller(prompts);
            teller.setWindowUp(true);
            DatabaseFiles files(dir.string(), faulty);
            files.setTeller(&teller);
            EXPECT_FALSE(target.save(files, 2));
            // The fault must have struck exactly once. Without this check, a call that never
            // happened could be mistaken for a fault that was handled well.
            ASSERT_EQ(faulty.failures, 1);
            ASSERT_EQ(prompts.asked.size(), 1u);
            const std::string& told = prompts.asked[0].text;
            EXPECT_NE(told.find((dir / target.file).string() + ": "), std::string::npos) << told;
            EXPECT_NE(told.find("Input/output error"), std::string::npos) << told;
            EXPECT_EQ(prompts.asked[0].caption, "Error");

            // Repeats both rounds in a second folder without faults to get the bytes a successful
            // round 2 should leave. Round 1 is needed as well, because a profile save changes a
            // file that already exists.
            fs::path newDir = freshDir("told_new_" + std::string(target.file) + "_" + call);
            {
                DatabaseFiles reference(newDir.string());
                ASSERT_TRUE(target.save(reference, 1));
                ASSERT_TRUE(target.save(reference, 2));
            }
            const Bytes after = readAll(dir / target.file), wanted = readAll(newDir / target.file);
            EXPECT_TRUE(after == before || (std::string(call) == "sync folder" && after == wanted))
                << "torn: " << after.size() << " bytes";
            EXPECT_FALSE(fs::exists(dir / (std::string(target.file) + ".tmp")));

            // With no call named, the faults stop. The same DatabaseFiles object is used again on
            // purpose: a failed save must not leave it in a state that blocks the next one.
            faulty.call.clear();
            EXPECT_TRUE(target.save(files, 2));
            EXPECT_EQ(readAll(dir / target.file), wanted);
            EXPECT_EQ(prompts.asked.size(), 1u) << "a save that went through tells nothing";
        }
    }
}

// Several files failing in one attempt make one message; stderr once the
// window is gone.
TEST(SaveFailureTeller, OneMessagePerAttempt) {
    test::ScriptedPrompts prompts;
    SaveFailureTeller teller(prompts);
    teller.setWindowUp(true);
    {
        // While an attempt is open, tell() only collects. The end of the inner block closes it and
        // sends both failures as one message under one heading.
        SaveFailureTeller::Attempt attempt(teller);
        teller.tell(SaveFailures{{"/d/KARVO.CDI: not written: No space left on device"}});
        teller.tell(SaveFailures{{"/d/KARVO.DAT: not written: No space left on device"}});
        EXPECT_TRUE(prompts.asked.empty()) << "told when the attempt ends";
    }
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text,
              "Your changes could not be saved:\n/d/KARVO.CDI: not written: No space left on device\n"
              "/d/KARVO.DAT: not written: No space left on device");
    teller.setWindowUp(false);
    testing::internal::CaptureStderr();
    // No attempt is open now, so the message goes out at once. With the window down it goes to
    // stderr, and the count of prompts stays at one.
    teller.tell(SaveFailures{{"/d/KARVO.TRI: not written: Input/output error"}});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "karvo: /d/KARVO.TRI: not written: Input/output error\n");
    EXPECT_EQ(prompts.asked.size(), 1u);
}

// A medium that refuses every write, as a read-only mount does; `writes`
// counts the attempts that reached it.
class ReadOnlyMedium : public FileSystem {
public:
    int writes = 0;
    std::unique_ptr<RawFile> open(const std::string& path, OpenMode mode, int& osError) override {
        // Reading passes through to the real files. Each other mode counts as a write attempt and
        // fails, even if the caller would only have opened the file.
        if (mode == OpenMode::ReadOnly) return FileSystem::open(path, mode, osError);
        ++writes;
        osError = EROFS;
        return nullptr;
    }
    // The comma counts the attempt first and then returns the error code.
    int rename(const std::string&, const std::string&) override { return ++writes, EROFS; }
    int remove(const std::string&) override { return ++writes, EROFS; }
    // Asking whether a folder is writable is not a write, so it leaves the counter alone. The test
    // can then demand zero attempts although the question may be put.
    int checkWritable(const std::string&) override { return EROFS; }
};

TEST(DatabaseFiles, ReadOnlyFolderIsReadAndNeverWritten) {
    fs::path dir = freshDir("read_only");
    for (const char* name : {"KARVO.CDI", "KARVO.TRI"}) fs::copy_file(fixtureDir() / name, dir / name);
    writeAll(dir / "KARVO.DAT", Bytes(84, 0));  // damaged: it would be deleted elsewhere
    ReadOnlyMedium medium;
    test::ScriptedPrompts prompts;
    SaveFailureTeller teller(prompts);
    teller.setWindowUp(true);
    DatabaseFiles files(dir.string(), medium);
    files.setTeller(&teller);
    files.createSongDirectories();
    Database db;
    const DatabaseLoad load = files.load(db);
    ASSERT_TRUE(db.discs && db.tracks);
    EXPECT_EQ(db.discs->count(), 2);
    EXPECT_EQ(db.tracks->count(), 4);
    EXPECT_EQ(load.notice(), "Changes cannot be saved in " + dir.string() +
                                 " (Read-only file system). The stored discs and songs are shown, but nothing is "
                                 "written there.");
    EXPECT_FALSE(files.loadSettings().deleted);

    addDisc(db, "245", "New", 1);
    // Once the folder is known to be read-only, a save returns success without trying, so no
    // failure is there to be told.
    EXPECT_TRUE(files.save(db).ok());
    EXPECT_TRUE(files.saveSettings(SettingsRecord{}));
    EXPECT_EQ(medium.writes, 0);
    EXPECT_TRUE(prompts.asked.empty()) << "told once at start, not at each save";
    // The SONGS folder is absent too, although createSongDirectories ran before the load had
    // looked at the folder.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"KARVO.CDI", "KARVO.DAT", "KARVO.TRI"}));
}

// A folder the program may write, but one database file it may only read:
// the pair is kept together, so neither is written.
TEST(DatabaseFiles, ADatabaseFileOpenedReadOnlyKeepsBothUnwritten) {
    fs::path dir = freshDir("read_only_file");
    for (const char* name : {"KARVO.CDI", "KARVO.TRI"}) fs::copy_file(fixtureDir() / name, dir / name);
    struct RefusesTracks : FileSystem {
        std::unique_ptr<RawFile> open(const std::string& path, OpenMode mode, int& osError) override {
            // Only opening the track file for reading and writing fails. Plain reading still
            // works, so all four tracks load and the refusal shows up as readOnly() and in the
            // notice.
            if (mode == OpenMode::ReadWrite && path.ends_with("KARVO.TRI")) {
                osError = EACCES;
                return nullptr;
            }
            return FileSystem::open(path, mode, osError);
        }
    } refuses;
    DatabaseFiles files(dir.string(), refuses);
    Database db;
    const DatabaseLoad load = files.load(db);
    ASSERT_TRUE(db.tracks);
    EXPECT_EQ(db.tracks->count(), 4);
    EXPECT_TRUE(files.readOnly());
    EXPECT_NE(load.notice().find("(Permission denied)"), std::string::npos) << load.notice();
    const Bytes discs = readAll(dir / "KARVO.CDI");
    addDisc(db, "245", "New", 1);
    // Success here means there is no failure to report, not that the new disc was stored. The disc
    // file could have been written, yet its bytes must stay the same.
    EXPECT_TRUE(files.save(db).ok());
    EXPECT_EQ(readAll(dir / "KARVO.CDI"), discs);
}

}  // namespace
}  // namespace karvo
