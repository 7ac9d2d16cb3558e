#pragma once
#include <string>
#include <string_view>

#include "platform/profile.h"

namespace karvo {

// Settings the program keeps beside the fixed formats: a section of its own
// in WIN.INI.
//
//   [Karvo CD]
//   Look Up Unknown Discs Online=0   1: a disc seen for the first time is looked up by itself
//   Quiet Read Speed=4               drives read at this speed (times real time); 0: the drive's own
//   Audio=auto                       the sound output from the next start: auto, pulse, alsa, null
//                                    (read and written by cd/sound_output.h)
//   Lyrics Delay=0                   ms the lyric displays run behind the play clock, -1000..1000
//   Stage Screen=HDMI-1              the screen the stage display goes on; empty: the second screen
//   Stage Style=Scroll               the stage's lyrics: Scroll or Lines
inline constexpr std::string_view kOwnSection = "Karvo CD";
inline constexpr std::string_view kLookUpOnlineKey = "Look Up Unknown Discs Online";
inline constexpr std::string_view kQuietSpeedKey = "Quiet Read Speed";
inline constexpr std::string_view kAudioKey = "Audio";
inline constexpr std::string_view kLyricsDelayKey = "Lyrics Delay";
inline constexpr std::string_view kStageScreenKey = "Stage Screen";
inline constexpr std::string_view kStageStyleKey = "Stage Style";

// Four times real time leaves paranoia room to reread a damaged stretch
// during play while most drives stay well below their noisy top speed.
inline constexpr int kDefaultQuietSpeed = 4;
inline constexpr int kMaxQuietSpeed = 52;  // the fastest CD drives

// Sound systems add delay no program can read back (Bluetooth speakers
// 150-250 ms, TVs more); a second either way covers them.
inline constexpr int kMinLyricsDelayMs = -1000;
inline constexpr int kMaxLyricsDelayMs = 1000;

struct OwnSettings {
    bool lookUpOnline = false;  // off unless the user turns it on
    int quietSpeed = kDefaultQuietSpeed;
    int lyricsDelayMs = 0;  // stored song times stay as they are
    std::string stageScreen;  // a screen's name; empty until the user chooses one
    std::string stageStyle;   // as written; the stage reads an unknown one as Scroll
};

// The settings in `winIniPath`; the defaults for what is absent or out of
// range, and for an empty path.
OwnSettings readOwnSettings(const std::string& winIniPath);
// False when WIN.INI cannot be written.
bool writeLookUpOnline(const std::string& winIniPath, bool on, ProfileWriter writer = {});
// `delayMs` within the range; false when WIN.INI cannot be written.
bool writeLyricsDelay(const std::string& winIniPath, int delayMs, ProfileWriter writer = {});
// False when WIN.INI cannot be written; an empty path writes nothing.
bool writeOwnSetting(const std::string& winIniPath, std::string_view key, std::string_view value,
                     ProfileWriter writer = {});

}  // namespace karvo
