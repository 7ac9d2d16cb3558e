#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cd/disc_position.h"

namespace karvo {

class AudioSink;
class Clock;
class Drive;

// A volume device as the volume device dialog lists it.
struct VolumeDevice {
    int index = 0;           // the value cdSetVolumeDevice takes
    std::string name;        // "Karvo CD stream", then ALSA mixer controls
    bool supportsVolume = false;
};

struct CdDriverConfig {
    std::string winIniPath;  // WIN.INI in the data directory; read by cdInitVolume
    // Each disc, once it is loaded, is read at this speed (times real time);
    // 0 leaves the drive at its own. A drive that refuses reads as it likes.
    int quietSpeed = 0;
};

// The CD library: the 21 operations the player relies on, over one drive and
// one audio sink. Every public call comes from the GUI thread; playback runs
// on the driver's own threads (a reader filling a ring buffer from the drive,
// a player writing it to the sink). Track numbers are 1-based; times are
// milliseconds since disc sector 0 unless a name says otherwise. Tracks are
// the disc's audio tracks numbered 1..cdTrackCount in disc order (a data
// track before or between them is no track of the player).
//
// Positions come from what the sink has played (frames written minus the
// sink's pendingFrames), so a seek, a scratch or a skipped unreadable stretch
// shows in cdGetPosition when it is heard. A play command drops what is queued
// and reports its target at once. While paused or stopped the position holds;
// cdPlayFrom with exactly the position cdGetPosition reports while paused
// resumes at the sample where play paused. A tray that opens, or a disc that
// stops being ready, stops play (noticed by the status calls and the reader).
//
// Invalid requests have defined results: cdPlayTrack, cdCueTrack and
// cdPlayFrom for a track the disc lacks (0, 100, ...), a position past the end
// of the disc and an empty range stop play; nothing plays. A range or a
// position past the end of its track plays on as far as the disc goes.
//
// Deterministic tests: drive it with a ManualClock and a clock-paced sink
// (NullSink, RecordingSink) and call settle() after each command or clock
// step; what has been heard is then a function of the commands and the clock:
//
//     ManualClock clock;
//     auto disc = SyntheticDisc::withSeconds({30, 40, 50});
//     auto sink = std::make_unique<RecordingSink>(clock);
//     SyntheticDisc& tray = *disc;       // test controls: openTray(), setScratches()...
//     RecordingSink& heard = *sink;      // playedFrames(), playedSamples()
//     CdDriver cd(std::move(disc), std::move(sink), clock);
//     ASSERT_TRUE(cd.cdOpen());
//     cd.cdPlayTrack(2);
//     cd.settle();
//     clock.advanceMs(1000);
//     cd.settle();                       // exactly one second of track 2 heard
//     EXPECT_EQ(cd.cdGetPosition(), makePosition(2, 0, 1, 0));
//     EXPECT_EQ(heard.playedFrames(), 44100);
//     tray.openTray();
//     EXPECT_TRUE(cd.cdDoorOpen());      // and play has stopped
class CdDriver {
public:
    CdDriver(std::unique_ptr<Drive> drive, std::unique_ptr<AudioSink> sink, Clock& clock, CdDriverConfig config = {});
    ~CdDriver();
    CdDriver(const CdDriver&) = delete;
    CdDriver& operator=(const CdDriver&) = delete;

    void cdPlayTrack(int16_t track);          // 1: plays from the track's start on into later tracks
    uint8_t cdTrackSeconds();                 // 2: whole seconds into the playing track
    DiscPosition cdGetPosition();             // 3: track and time within it, from what was heard
    int32_t cdGetMilliseconds();              // 4: ms since disc sector 0, interpolated within the sector
    bool cdOpen();                            // 5: false when the drive cannot be used (see lastError)
    bool cdDoorOpen();                        // 6
    void cdStop();                            // 7
    void cdClose();                           // 8: once, at shutdown
    bool cdNotReady();                        // 9: the loaded disc is no longer usable
    bool cdDiscPresent();                     // 10: a readable disc is in the drive
    int16_t cdTrackCount();                   // 11: audio tracks, 1..99; 0 without a disc
    int16_t cdTrackLength(int16_t track);     // 12: whole seconds; 0 for a track the disc lacks
    bool cdIsPlaying();                       // 13: false when stopped or paused
    void cdPlayFrom(DiscPosition position);   // 14
    void cdCueTrack(int16_t track);           // 15: to the track's start, held paused
    void cdPause();                           // 16: cdGetPosition still tells where
    void cdPlayRange(int32_t fromMs, int32_t toMs);  // 17: plays the stretch, then stops
    void cdSetVolume(uint32_t volume);        // 18: low word left, high word right, 0..65535
    uint32_t cdGetVolume();                   // 19
    void cdSetVolumeDevice(int16_t index);    // 20: -1 none; later volume calls use it
    void cdInitVolume();                      // 21: applies WIN.INI "CD Audio" / "Volume Device"

    // The devices cdSetVolumeDevice accepts, for the volume device dialog.
    std::vector<VolumeDevice> volumeDevices();
    // Why cdOpen failed, naming the drive.
    std::string lastError() const;
    Drive& drive();

    // Tests only: blocks until the engine has done all it can at the clock's
    // current time (ring buffer filled, sink topped up to its look-ahead, the
    // end of a play noticed), so that results never depend on thread timing.
    // With a ManualClock and a clock-paced sink, the state after settle() is
    // a function of the commands given and the clock time alone. Returns at
    // once after cdClose.
    void settle();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace karvo
