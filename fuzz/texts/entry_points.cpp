/*
 * Runs arbitrary bytes through the text readers, once as an INI file on disk and once as text in
 * memory. The INI path goes from reading to changing: it compares the look-ups with each other,
 * runs the old-database import, writes one key, then has one old disc looked up, which takes its
 * section out. Later steps rely on the section names gathered at the start. The in-memory path
 * mostly checks that a converted value converts back to itself.
 */
#include "entry_points.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

#include "cd/scratch_option.h"
#include "database/current_disc.h"
#include "database/ini_import.h"
#include "device/disc_time.h"
#include "lyrics/lyric_text.h"
#include "lyrics/song.h"
#include "platform/file_names.h"
#include "platform/profile.h"
#include "platform/stored_text.h"
#include "platform/text.h"
#include "program/fit_input.h"

namespace karvo::fuzz {

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Searches only the array's own N bytes, so a field without a terminator gives false instead of a
// read past its end.
template <size_t N>
bool terminated(const char (&field)[N]) {
    return std::memchr(field, '\0', N) != nullptr;
}

bool fieldsTerminated(const CurrentDisc& disc) {
    bool ok = terminated(disc.discKey) && terminated(disc.lastPosition) && terminated(disc.artist) &&
              terminated(disc.title) && terminated(disc.playList) && terminated(disc.prgList);
    for (const TrackEntry& t : disc.tracks) ok = ok && terminated(t.name) && terminated(t.file);
    return ok;
}

}  // namespace

int profileTextInput(const std::string& path, const uint8_t* data, size_t size) {
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before the profile is read.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ProfileFile ini(path);
    const std::vector<std::string> names = ini.sections();
    for (const std::string& name : names) {
        const auto section = ini.readSection(name);
        require(section.has_value());
        const std::vector<std::string> keys = ini.keys(name);
        require(keys.size() == section->entries.size());
        // The two defaults differ on purpose: if both look-ups missed a listed key, equal defaults
        // would hide it.
        for (const std::string& key : keys) require(ini.getString(name, key, "\x01") == section->get(key, "\x02"));
    }

    readOldDatabase(ini, [](const OldDisc& disc) {
        require(disc.key.size() <= 16 && disc.artist.size() <= 100 && disc.title.size() <= 100);
        for (const OldDisc::Track& t : disc.tracks) require(t.number >= 1 && t.number <= kMaxTracks);
    });

    if (!names.empty()) {
        const std::string target = names.front();
        std::vector<std::optional<ProfileFile::Section>> others;
        // Taken before the write below, as the state the other sections must still have
        // afterwards.
        for (const std::string& name : names) others.push_back(ini.readSection(name));
        require(ini.writeString(target, "FuzzKey", "fuzz value"));
        require(ini.getString(target, "FuzzKey") == "fuzz value");
        for (size_t i = 0; i < names.size(); ++i) {
            // Section names that differ only in case count as the target, so they are left out of
            // the comparison.
            if (equalsIgnoringAsciiCase(names[i], target)) continue;
            const auto now = ini.readSection(names[i]);
            require(now.has_value() == others[i].has_value());
            if (now) require(now->entries == others[i]->entries);
        }

        // The old disc of that key is taken out of the file.
        CurrentDisc disc;
        copyBounded(disc.discKey, target);
        disc.trackCount = kMaxTracks;
        // The bounded copy may have shortened the name, so the sections are counted against the
        // key as stored. A long target can therefore match no section, and then the look-up must
        // return false.
        const std::string key = disc.discKey;
        int sameName = 0;
        for (const std::string& name : names) sameName += equalsIgnoringAsciiCase(name, key);
        require(lookUpOldDisc(ini, disc) == (sameName > 0));
        // With two or more sections of that name one may remain, so its absence is required only
        // when there was exactly one.
        if (sameName == 1) require(!ini.readSection(key).has_value());
        require(fieldsTerminated(disc));
    }
    return 0;
}

int typedTextInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const bool valid = isValidUtf8(text);
    const std::string shown = storedTextAsUtf8(text);
    require(isValidUtf8(shown));
    if (valid) require(shown == text);
    // The cuts cover nothing, one byte, a key's 16 bytes, half and the whole; a limit inside a
    // multi-byte character must give a shorter cut, not a broken character.
    for (size_t limit : {size_t{0}, size_t{1}, size_t{16}, size / 2, size}) {
        const std::string_view cut = utf8Prefix(text, limit);
        require(cut.size() <= limit && text.substr(0, cut.size()) == cut);
        if (valid) require(isValidUtf8(cut));
    }
    // Room for 16 bytes and the terminator. What lands in the field must be a prefix of the text,
    // even if a zero byte in the text ends it early.
    char field[17];
    copyBounded(field, text);
    require(terminated(field) && text.substr(0, std::strlen(field)) == field);
    if (valid) require(isValidUtf8(field));

    // The editor's text: what a part shows reads back as the same part.
    Song song;
    textToPart(song, 1, text);
    // The first pass may change what was typed, so the second is compared with `once` and not with
    // the input.
    const std::string once = partToText(song, 1);
    require(once.size() <= kMaxLyricText);
    Song again;
    textToPart(again, 1, once);
    require(partToText(again, 1) == once);

    const DiscPosition position = positionFromText(text);
    require(positionFromText(positionToText(position)).asInt32() == position.asInt32());
    if (const auto number = parseWholeNumber(text)) require(parseWholeNumber(std::to_string(*number)) == number);
    // Any four bytes serve as the seconds, so negative and extreme values are tried too.
    if (size >= 4) {
        int32_t seconds;
        std::memcpy(&seconds, data, sizeof seconds);
        require(!formatTime(seconds).empty());
    }
    std::string error;
    if (!parseScratchOption(text, &error)) require(!error.empty());
    return 0;
}

}  // namespace karvo::fuzz
