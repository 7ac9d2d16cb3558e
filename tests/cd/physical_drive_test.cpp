// PhysicalDrive over a scripted drive (fake_cdio.cpp stands in for libcdio).
#include <gtest/gtest.h>

#include <cerrno>
#include <sstream>

#include "cd/cd_driver.h"
#include "cd/drive_choice.h"
#include "cd/physical_drive.h"
#include "cd/recording_sink.h"
#include "fake_cdio.h"
#include "platform/clock.h"

#include <cdio/paranoia/paranoia.h>

namespace karvo {
namespace {

namespace fake = fakecdio;
using fake::Sense;

// Gives EXPECT_STREQ a readable name to print when a state differs. The switch has no default, so
// compilers that check enum switches can report a TrayState added later.
const char* stateName(TrayState s) {
    switch (s) {
        case TrayState::Open:
            return "Open";
        case TrayState::Empty:
            return "Empty";
        case TrayState::NotReady:
            return "NotReady";
        case TrayState::Loaded:
            return "Loaded";
    }
    return "?";
}

// Flattens a track list so one string comparison covers number, start and length. A space follows
// each entry, the last one too, so expected strings must end in a space; an empty list gives "".
std::string trackText(const std::vector<TrackInfo>& tracks) {
    std::ostringstream out;
    for (const TrackInfo& t : tracks) out << t.number << "@" << t.firstSector << "+" << t.sectors << " ";
    return out.str();
}

// Three audio tracks of 1000 sectors.
fake::Toc audioDisc() { return {{{1, 0}, {2, 1000}, {3, 2000}}, 3000}; }

// The scripted drive keeps its state in globals, so the constructor resets it and loads the
// default disc. A test must therefore make its own fake:: settings after constructing the fixture,
// or the reset undoes them. Declare the drive after the fixture, so that it is destroyed before
// the clock it was given.
struct DriveFixture {
    DriveFixture() {
        fake::reset();
        fake::setDisc(audioDisc());
    }
    // Passes false as the last argument, so polls after the open happen only when a test calls
    // pollNow(), in step with the manual clock.
    std::unique_ptr<PhysicalDrive> open() {
        std::string error;
        auto drive = PhysicalDrive::openDevice("/dev/sr0", &error, clock, false);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in this function.
        EXPECT_TRUE(drive) << error;
        return drive;
    }
    ManualClock clock;
};

TEST(PhysicalDrive, AnswerSequencesGiveStatesThatRecover) {
    // Each step is one poll, 250 ms after the one before: the TEST UNIT READY
    // answers the drive gives in it, and the state the poll leaves.
    struct Step {
        // Given in order within a single poll; nullopt means ready. An empty list queues nothing,
        // and the drive then answers ready.
        std::vector<fake::Answer> answers;
        TrayState state;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Separates a kept TOC from one read again, which the tray state alone cannot show. The
        // open counts as 1, and a recovery from NotReady, Empty or Open adds 1.
        int tocReads;  // after the open's own poll and the steps
    };
    const auto L = TrayState::Loaded, N = TrayState::NotReady, E = TrayState::Empty, O = TrayState::Open;
    const fake::Answer ready = std::nullopt;
    // Sense values are key, ASC and ASCQ, with key -1 for no sense at all. Four timed-out polls in
    // a row keep the disc Loaded and its TOC; the fifth gives NotReady, so the next ready answer
    // reads the TOC again. After a medium change seen at 250 ms, the polls at 500, 750 and 1000 ms
    // stay NotReady and the one at 1250 ms loads.
    const Case cases[] = {
        {"waking from power save (02/04/01)", {{{Sense{2, 4, 1}}, N}, {{ready}, L}, {{ready}, L}}, 2},
        {"bus reset (06/29/00) is asked again at once", {{{Sense{6, 0x29, 0}, ready}, L}}, 2},
        {"polls that time out (no sense) behind a slow read", {{{Sense{-1, 0, 0}}, L}, {{ready}, L}}, 1},
        {"a drive that stopped answering",
         {{{Sense{-1, 0, 0}}, L},
          {{Sense{-1, 0, 0}}, L},
          {{Sense{-1, 0, 0}}, L},
          {{Sense{-1, 0, 0}}, L},
          {{Sense{-1, 0, 0}}, N},
          {{ready}, L}},
         2},
        {"medium error (03/11/00)", {{{Sense{3, 0x11, 0}}, N}, {{ready}, L}}, 2},
        {"illegal request (05/20/00)", {{{Sense{5, 0x20, 0}}, N}, {{ready}, L}}, 2},
        {"no medium (02/3A/01)", {{{Sense{2, 0x3A, 1}}, E}, {{ready}, L}}, 2},
        {"no medium, tray open (02/3A/02)", {{{Sense{2, 0x3A, 2}}, O}, {{ready}, L}}, 2},
        {"medium changed (06/28/00): a second of NotReady, then the new TOC",
         {{{Sense{6, 0x28, 0}, ready}, N}, {{}, N}, {{}, N}, {{}, N}, {{}, L}},
         2},
        {"attention that does not clear", {{{Sense{6, 0x29, 0}, Sense{6, 0x29, 0}, Sense{6, 0x29, 0}}, N}, {{}, L}}, 2},
        {"minutes of spinning up", {{{Sense{2, 4, 1}}, N}, {{Sense{2, 4, 1}}, N}, {{Sense{2, 4, 1}}, N}, {{}, L}}, 2},
        {"ready throughout: the TOC is read once", {{{}, L}, {{}, L}, {{}, L}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveFixture f;
        auto drive = f.open();
        ASSERT_EQ(drive->trayState(), TrayState::Loaded);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            fake::queueUnitReady(c.steps[i].answers);
            f.clock.advanceUs(PhysicalDrive::kPollIntervalUs);
            drive->pollNow();
            EXPECT_STREQ(stateName(drive->trayState()), stateName(c.steps[i].state)) << "after step " << i + 1;
        }
        // Holds for each case because all of them end in Loaded with the same disc.
        EXPECT_EQ(trackText(drive->tracks()), "1@0+1000 2@1000+1000 3@2000+1000 ");
        EXPECT_EQ(fake::tocReads(), c.tocReads);
    }
}

TEST(PhysicalDrive, MediaEventsAreSeenAndNotSpentByTheTrayCheck) {
    DriveFixture f;
    auto drive = f.open();
    // No sense is queued, so the media event alone has to reveal the swap.
    fake::queueMediaEvent(true, false);  // a disc swapped between two polls
    f.clock.advanceUs(PhysicalDrive::kPollIntervalUs);
    drive->pollNow();
    EXPECT_EQ(drive->trayState(), TrayState::NotReady);
    f.clock.advanceUs(PhysicalDrive::kMediaChangeUs);
    drive->pollNow();
    EXPECT_EQ(drive->trayState(), TrayState::Loaded);
    EXPECT_EQ(fake::tocReads(), 2) << "the new disc's TOC is read";

    fake::queueMediaEvent(false, true);
    drive->pollNow();
    EXPECT_EQ(drive->trayState(), TrayState::Open);

    // A drive without media events still tells a change through its sense.
    fake::setMediaEvents(false);
    // Ends the open tray state with media events off, so the ready answer has to bring the disc
    // back.
    fake::queueMediaEvent(false, false);
    drive->pollNow();
    EXPECT_EQ(drive->trayState(), TrayState::Loaded);

    // Eject and close from the program; the poller reads the disc again.
    ASSERT_TRUE(drive->openTray());
    EXPECT_EQ(drive->trayState(), TrayState::Open);
    ASSERT_TRUE(drive->closeTray());
    // Closing does not report Loaded by itself; the next poll does, without the clock having to
    // move.
    EXPECT_EQ(drive->trayState(), TrayState::NotReady);
    drive->pollNow();
    EXPECT_EQ(drive->trayState(), TrayState::Loaded);
    ASSERT_TRUE(drive->closeTray()) << "closing a closed tray";
    drive->pollNow();
    EXPECT_EQ(drive->trayState(), TrayState::Loaded);
    // One read at the open, one after the swap, one after the reported open tray, and one after
    // each of the two closeTray calls, even the one on a closed tray.
    EXPECT_EQ(fake::tocReads(), 5);
}

TEST(PhysicalDrive, TracksAreTheAudioTracksEndingInTheirSession) {
    struct Case {
        const char* name;
        fake::Toc toc;
        const char* tracks;  // number@first+sectors
        TrayState state;
    };
    // A track ends where the next one starts, data or audio, and the last ends at the lead-out:
    // 7000 - 6000 = 1000. In the CD-Extra case the session gap is taken off, so track 2 ends at
    // 2000 and not where the data track starts.
    const Case cases[] = {
        {"audio only", audioDisc(), "1@0+1000 2@1000+1000 3@2000+1000 ", TrayState::Loaded},
        {"data track first (a game disc)",
         {{{1, 0, false}, {2, 5000}, {3, 6000}}, 7000},
         "2@5000+1000 3@6000+1000 ",
         TrayState::Loaded},
        {"CD-Extra: the data session after the gap",
         {{{1, 0}, {2, 1000}, {3, 2000 + PhysicalDrive::kSessionGapSectors, false}},
          30000,
          2000 + PhysicalDrive::kSessionGapSectors},
         "1@0+1000 2@1000+1000 ",
         TrayState::Loaded},
        {"data track in the middle of one session",
         {{{1, 0}, {2, 1000, false}, {3, 2000}}, 3000},
         "1@0+1000 3@2000+1000 ",
         TrayState::Loaded},
        {"data only", {{{1, 0, false}}, 5000}, "", TrayState::NotReady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriveFixture f;
        // Replaces the fixture's default disc, and must come before open(), whose own poll reads
        // the TOC.
        fake::setDisc(c.toc);
        auto drive = f.open();
        EXPECT_EQ(drive->trayState(), c.state);
        EXPECT_EQ(trackText(drive->tracks()), c.tracks);
    }
}

TEST(PhysicalDrive, ADataTrackFirstPlaysEveryAudioTrackAsThePlayerNumbersThem) {
    DriveFixture f;
    fake::setDisc(fake::Toc{{{1, 0, false}, {2, 5000}, {3, 5750}}, 7250});
    CdDriver cd(f.open(), std::make_unique<RecordingSink>(f.clock), f.clock);
    ASSERT_EQ(cd.cdTrackCount(), 2);
    // Player track 1 is disc track 2: (5750 - 5000) / 75 sectors per second = 10 s. Player track 2
    // runs to the lead-out: (7250 - 5750) / 75 = 20 s.
    EXPECT_EQ(cd.cdTrackLength(1), 10);
    EXPECT_EQ(cd.cdTrackLength(2), 20);
    cd.cdPlayTrack(2);
    cd.settle();
    f.clock.advanceMs(1000);
    cd.settle();
    EXPECT_TRUE(cd.cdIsPlaying());
    EXPECT_EQ(cd.cdGetPosition(), makePosition(2, 0, 1, 0));
    // Counted from the start of the disc, data track included: 5825 sectors give 77666 ms after
    // integer division.
    EXPECT_EQ(cd.cdGetMilliseconds(), (5750 + 75) * 1000 / 75);
}

TEST(PhysicalDrive, LostSectorsAreReadOnceAndACancelledReadEndsAtOnce) {
    DriveFixture f;
    auto drive = f.open();
    fake::setBadSectors({100, 101, 102});
    std::vector<int16_t> out(10 * kSamplesPerSector);
    // Three lost sectors out of ten make the whole call Unreadable, yet the good ones are still
    // delivered and the lost ones are zeroed.
    EXPECT_EQ(drive->readSectors(95, 10, out), ReadStatus::Unreadable);
    EXPECT_EQ(out[0], 96) << "sector 95 delivered";
    EXPECT_EQ(out[5 * kSamplesPerSector], 0) << "sector 100 silent";
    // Reads sectors 95 to 104 one by one; i from 5 to 7 are the lost 100 to 102, which must still
    // report Unreadable when answered from memory.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(drive->readSectors(95 + i, 1, std::span(out).first(kSamplesPerSector)),
                  i >= 5 && i < 8 ? ReadStatus::Unreadable : ReadStatus::Ok);
    EXPECT_EQ(fake::sectorReads(100), 1) << "a lost sector is not read again";
    EXPECT_EQ(fake::sectorReads(95), 2);

    drive->setReadsCancelled(true);
    EXPECT_EQ(drive->readSectors(500, 10, out), ReadStatus::Unreadable);
    // A cancelled read returns the same status as a lost sector but never reaches the drive. It
    // must not mark sectors as lost either: the same range reads Ok once the flag is cleared.
    EXPECT_EQ(fake::sectorReads(500), 0);
    drive->setReadsCancelled(false);
    EXPECT_EQ(drive->readSectors(500, 10, out), ReadStatus::Ok);
    EXPECT_EQ(fake::paranoiaMode(), PARANOIA_MODE_VERIFY | PARANOIA_MODE_OVERLAP) << "only modes paranoia implements";
}

TEST(PhysicalDrive, ADiscParanoiaRefusesIsNotReadyWithTheReason) {
    DriveFixture f;
    fake::setParanoiaRefuses(true);
    CdDriver cd(f.open(), std::make_unique<RecordingSink>(f.clock), f.clock);
    // The open succeeds even though paranoia refuses the disc; the refusal shows only once playing
    // is tried.
    cd.cdPlayTrack(1);
    cd.settle();
    EXPECT_FALSE(cd.cdIsPlaying());
    EXPECT_TRUE(cd.cdNotReady());
    EXPECT_NE(cd.drive().notReadyReason().find("cannot read audio from the disc"), std::string::npos)
        << cd.drive().notReadyReason();
}

TEST(PhysicalDrive, DrivesThatDoNotOpenAreNamedWithWhatToDo) {
    struct Case {
        const char* name;
        // The errno of the device check, 0 when the device can be accessed. For EACCES the owning
        // group decides the advice: joining "cdrom" is suggested, joining "root" is not.
        int error;
        bool cdDrive;
        const char* group;
        const char* message;
    };
    const Case cases[] = {
        {"no permission", EACCES, true, "cdrom",
         "no permission to read /dev/sr0; join the group \"cdrom\" that owns it (sudo usermod -aG cdrom $USER) and "
         "log in again"},
        {"no permission, owned by root", EACCES, true, "root",
         "no permission to read /dev/sr0; ask the administrator for access to it"},
        {"gone", ENOENT, true, "", "No such file or directory"},
        {"not a CD drive", 0, false, "disk", "not a CD drive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake::reset();
        fake::setDeviceCheck(c.error, c.cdDrive, c.group);
        ManualClock clock;
        std::string error;
        EXPECT_FALSE(PhysicalDrive::openDevice("/dev/sr0", &error, clock, false));
        EXPECT_EQ(error, c.message);

        // Chosen without being named, the drive is still named, not replaced by the empty tray.
        std::string chosen;
        EXPECT_FALSE(chooseDrive(DriveRequest{std::nullopt, "", true}, clock, &chosen));
        EXPECT_EQ(chosen, std::string("cannot use drive \"/dev/sr0\": ") + c.message);
    }
    fake::reset();
    // Only an empty device list leads to the virtual tray; a drive that is present but fails to
    // open gives null and an error, as in the loop above.
    fake::setDevices({});
    ManualClock clock;
    std::string error;
    auto none = chooseDrive(DriveRequest{std::nullopt, "", true}, clock, &error);
    ASSERT_TRUE(none) << error;
    EXPECT_EQ(none->name(), "virtual tray") << "no drive at all: the empty virtual tray";
}

TEST(PhysicalDrive, StatusCallsNeverWaitForAPollStuckOnTheDrive) {
    fake::reset();
    fake::setDisc(audioDisc());
    std::string error;
    // Leaves out the last argument and uses the system clock, so a background poller runs here and
    // no pollNow() is needed.
    auto drive = PhysicalDrive::openDevice("/dev/sr0", &error, systemClock());
    ASSERT_TRUE(drive) << error;
    // Set after the open, whose own poll would otherwise block too.
    fake::setUnitReadyBlocks(true);
    // Without this wait the status calls could run between two polls and prove nothing about a
    // stuck one.
    fake::waitUntilUnitReadyBlocked();
    EXPECT_EQ(drive->trayState(), TrayState::Loaded);
    EXPECT_EQ(drive->tracks().size(), 3u);
    EXPECT_TRUE(fake::unitReadyBlocked()) << "answered while the poller still waits on the drive";
    // Lets the poller return from the drive before the drive object goes out of scope.
    fake::release();
}

}  // namespace
}  // namespace karvo
