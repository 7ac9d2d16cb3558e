#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace karvo {

class PlayerObserver;

// A stored disc record as message 5009 reports it.
struct DiscSummary {
    std::string discKey;
    std::string lastPosition;
    std::string artist;
    std::string title;
    std::string playList;
    std::string prgList;
    bool shuffle = false;
    bool program = false;
    bool repeat = false;
};

enum class PlaybackState {
    Stopped,  // no current track, or play not started
    Playing,  // the drive plays the current track
    Paused,   // a track is held: paused by the user or cued at a side marker
};

// What the desktop sees of the player: for the media keys, panels and the
// now-playing line of other programs.
struct NowPlaying {
    bool discLoaded = false;
    PlaybackState state = PlaybackState::Stopped;
    int track = 0;           // current track number, 0 when none
    int64_t positionMs = 0;  // milliseconds into the current track
    int64_t lengthMs = 0;    // length of the current track
    std::string title;       // the track's name
    std::string artist;      // the disc's artist
    std::string album;       // the disc's title
    std::string lyrics;      // the current song's text, empty without one
    bool repeat = false;
    bool shuffle = false;
    double volume = 1.0;  // 0..1
};

// The player as other programs reach it over the session bus: the messages
// 5000-5015, the transport commands and the virtual tray. Implemented by the
// program over its player core; tests fake it. Called on the GUI thread only.
//
// The bus service checks track numbers against trackCount() and texts
// against their 1000 bytes before it calls.
class PlayerRemote {
public:
    virtual ~PlayerRemote() = default;

    virtual int trackCount() = 0;                        // 5000: 0 without a disc
    virtual std::string prgList() = 0;                   // 5001
    virtual std::string trackName(int track) = 0;        // 5002
    virtual int trackLengthSeconds(int track) = 0;       // 5003
    virtual void setPrgList(std::string_view text) = 0;  // 5004: nothing rebuilt yet
    virtual void useProgram() = 0;                       // 5005
    virtual void resetMode() = 0;                        // 5006
    virtual bool discLoaded() = 0;                       // 5007
    virtual int discIndex() = 0;                         // 5008: -1 when not stored or no disc
    // 5009: nullopt when `index` is not 0..count-1 of the disc collection.
    virtual std::optional<DiscSummary> discRecord(int index) = 0;
    virtual void repaint() = 0;           // 5010
    virtual void reloadLyricsFont() = 0;  // 5011
    virtual void openDatabase() = 0;      // 5012
    virtual void openLyrics() = 0;        // 5013: may show an error box
    virtual void openTiming() = 0;        // 5014: may show an error box
    virtual void openSyllables() = 0;     // 5015: may show an error box

    virtual NowPlaying nowPlaying() = 0;
    // Transport buttons; only called while a disc is loaded, where none of
    // them shows a message box.
    virtual void playPause() = 0;              // 101
    virtual void stop() = 0;                   // 102
    virtual void next() = 0;                   // 103
    virtual void previous() = 0;               // 126
    virtual void setRepeat(bool on) = 0;       // button 141 when it differs
    virtual void setShuffle(bool on) = 0;      // mode button: right third on, middle third off
    virtual void setVolume(double level) = 0;  // 0..1, both channels
    // Plays the current track from `positionMs` (0..its length).
    virtual void seekTo(int64_t positionMs) = 0;

    // The virtual tray. False with the reason when the drive cannot.
    virtual bool openDrawer(std::string* error) = 0;
    virtual bool closeDrawer(std::string* error) = 0;
    virtual bool loadImage(const std::string& path, std::string* error) = 0;

    // Observers hear of the player's changes until removed; a remote
    // without a player tells nothing.
    virtual void addObserver(PlayerObserver&) {}
    virtual void removeObserver(PlayerObserver&) {}
};

}  // namespace karvo
