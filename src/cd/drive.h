#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cd/cd_text.h"

namespace karvo {

// One CD-DA sector: 1/75 s of 44.1 kHz stereo 16-bit audio.
constexpr int kFramesPerSector = 588;        // stereo sample pairs
constexpr int kSamplesPerSector = 2 * kFramesPerSector;
constexpr int kBytesPerSector = 2352;
constexpr int kSampleRate = 44100;

// What the tray holds, as a poll of the drive sees it.
enum class TrayState {
    Open,      // door or virtual tray open
    Empty,     // closed, no disc
    NotReady,  // closed, a disc that cannot be used (spinning up, unreadable, no audio)
    Loaded,    // closed, a readable disc with audio tracks
};

// One audio track of the loaded disc's table of contents.
struct TrackInfo {
    int number = 0;           // 1..99 as on the disc
    int32_t firstSector = 0;  // LSN: sectors since disc sector 0
    int32_t sectors = 0;      // length in sectors
    bool preEmphasis = false; // mastered with 50/15 us pre-emphasis: play through de-emphasis
};

// The track of `tracks` that holds sector `lsn`; null between or outside them.
inline const TrackInfo* trackAtSector(std::span<const TrackInfo> tracks, int64_t lsn) {
    for (const TrackInfo& t : tracks)
        if (lsn >= t.firstSector && lsn < int64_t{t.firstSector} + t.sectors) return &t;
    return nullptr;
}

// A simulated defect, for tests and demos. Positions are milliseconds since
// disc sector 0, the cdGetMilliseconds scale.
struct Scratch {
    enum class Kind {
        ForwardJump,   // at atMs play jumps ahead by lengthMs
        CircularSkip,  // at atMs play falls back by lengthMs, repeats times, then plays on
        Unreadable,    // sectors from atMs to atMs + lengthMs cannot be read
    };
    Kind kind = Kind::ForwardJump;
    int32_t atMs = 0;
    int32_t lengthMs = 0;
    int repeats = 1;
};

// Result of a sector read.
enum class ReadStatus {
    Ok,           // all requested sectors delivered
    Unreadable,   // this stretch could not be recovered; the caller skips it
    NoDisc,       // the disc went away (tray opened, media changed)
};

// What a drive can do with its tray, so that menus and remote commands
// offer only what works. The defaults are a physical drive's.
struct DriveAbilities {
    bool virtualTray = false;  // a tray of disc images: opens, closes and loads on command
    bool trayOpens = true;     // openTray() can work
    bool ejects = true;        // a disc is ejected from a real tray
};

// A source of CD audio: a physical drive, a disc image in a virtual tray or
// a disc made in memory. Status and TOC calls come from the GUI thread;
// readSectors comes from the playback engine's reader thread, so
// implementations guard their state themselves.
class Drive {
public:
    virtual ~Drive() = default;

    // Polled every tick; must be cheap and never block for long.
    virtual TrayState trayState() = 0;
    // Audio tracks of the loaded disc in disc order; empty unless Loaded.
    virtual std::vector<TrackInfo> tracks() = 0;
    // Reads `count` sectors from `lsn` into `out` (count * kSamplesPerSector
    // samples, interleaved left/right, host order). Blocks for the read.
    virtual ReadStatus readSectors(int32_t lsn, int count, std::span<int16_t> out) = 0;
    // The drive's name for messages: a device path or an image file.
    virtual std::string name() const = 0;
    // Why the disc cannot be used while trayState() is NotReady ("no audio
    // tracks", "cannot read demo.bin"); empty while the state may still pass
    // (a drive spinning up) and in the other states.
    virtual std::string notReadyReason() const { return {}; }

    // Called once by cdOpen: false, with the reason, when the drive cannot be
    // used at all (a device that does not open, an image that cannot be read).
    // An open or empty tray is usable.
    virtual bool open(std::string* error) { return true; }

    // Tray control. A physical drive ejects and closes when it can; a virtual
    // tray always can. `load` puts an image in an open or closed virtual tray
    // and closes it; drives that cannot load return false with a reason.
    virtual DriveAbilities abilities() const { return {}; }
    virtual bool openTray() { return false; }
    virtual bool closeTray() { return false; }
    virtual bool load(const std::string& imagePath, std::string* error) {
        if (error) *error = "this drive cannot load images";
        return false;
    }

    // The loaded disc's CD-Text; none when the disc carries none or the
    // drive cannot read it. GUI thread, like tracks().
    virtual std::optional<CdText> cdText() { return std::nullopt; }

    // Asks the drive to read at `timesRealTime` (1x: 75 sectors a second),
    // below its top speed so that it spins quietly. False when it cannot or
    // refuses; a refusal changes nothing else. GUI thread.
    virtual bool setReadSpeed(int timesRealTime) { return false; }

    // Defects the engine applies while it reads this disc (tests, demos).
    virtual std::vector<Scratch> scratches() const { return {}; }

    // While set, a readSectors in progress on another thread gives up at its
    // next sector and returns Unreadable, so that a command or a quit never
    // waits for a drive retrying a damaged stretch. The engine sets it when a
    // command makes the read moot and clears it before each read, both under
    // its own lock. Drives whose reads are always quick ignore it.
    virtual void setReadsCancelled(bool cancelled) {}
};

} // namespace karvo
