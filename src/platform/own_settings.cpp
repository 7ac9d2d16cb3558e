/*
 * Reads and writes the program's own section of WIN.INI through ProfileFile. Reading starts from
 * the defaults and lets a stored number replace one only when it is in range, while each write
 * changes a single key.
 */
#include "platform/own_settings.h"

#include <algorithm>

#include "platform/profile.h"

namespace karvo {

OwnSettings readOwnSettings(const std::string& winIniPath) {
    OwnSettings settings;
    if (winIniPath.empty()) return settings;
    const ProfileFile winIni(winIniPath);
    settings.lookUpOnline = winIni.getInt(kOwnSection, kLookUpOnlineKey, 0) == 1;
    const int speed = winIni.getInt(kOwnSection, kQuietSpeedKey, kDefaultQuietSpeed);
    // Out of range keeps the default, not the nearest limit: 60 gives 4, not 52.
    if (speed >= 0 && speed <= kMaxQuietSpeed) settings.quietSpeed = speed;
    const int delay = winIni.getInt(kOwnSection, kLyricsDelayKey, 0);
    if (delay >= kMinLyricsDelayMs && delay <= kMaxLyricsDelayMs) settings.lyricsDelayMs = delay;
    settings.stageScreen = winIni.getString(kOwnSection, kStageScreenKey, "");
    settings.stageStyle = winIni.getString(kOwnSection, kStageStyleKey, "");
    return settings;
}

bool writeLookUpOnline(const std::string& winIniPath, bool on, ProfileWriter writer) {
    return writeOwnSetting(winIniPath, kLookUpOnlineKey, on ? "1" : "0", std::move(writer));
}

bool writeOwnSetting(const std::string& winIniPath, std::string_view key, std::string_view value,
                     ProfileWriter writer) {
    if (winIniPath.empty()) return false;
    return ProfileFile(winIniPath, std::move(writer)).writeString(kOwnSection, key, value);
}

bool writeLyricsDelay(const std::string& winIniPath, int delayMs, ProfileWriter writer) {
    // Clamped before storing, so 1500 becomes 1000; readOwnSettings would drop 1500 and fall back
    // to 0.
    return ProfileFile(winIniPath, std::move(writer))
        .writeString(kOwnSection, kLyricsDelayKey, std::to_string(std::clamp(delayMs, kMinLyricsDelayMs, kMaxLyricsDelayMs)));
}

}  // namespace karvo
