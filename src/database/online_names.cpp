/*
 * Fills a stored disc and its tracks with the names of a release, and tells beforehand whether
 * that would overwrite names the user gave. The check and the write share one test for a user's
 * name and one cut width, so a caller can ask first and then decide on replaceUserNames. Both pass
 * over a disc or track that isn't stored.
 */
#include "database/online_names.h"

#include "database/database.h"
#include "platform/text.h"

namespace karvo {
namespace {

constexpr size_t kTextWidth = 100;  // the stored names' limit

void take(std::string& stored, const std::string& offered, bool replaceUserNames) {
    if (offered.empty() || (isUserName(stored) && !replaceUserNames)) return;
    stored = std::string(utf8Prefix(offered, kTextWidth));
}

// Compares with the cut form because that is what take() stores; a longer name taken earlier would
// otherwise count as a change again.
bool replaces(const std::string& stored, const std::string& offered) {
    return !offered.empty() && isUserName(stored) && stored != utf8Prefix(offered, kTextWidth);
}

}  // namespace

bool isUserName(std::string_view name) {
    return !name.empty() && name != "No Artist" && name != "No Title" && name != "No Name";
}

bool replacesUserNames(const Database& db, std::string_view discKey, const OnlineRelease& release) {
    const DiscRecord* disc = db.disc(discKey);
    if (!disc) return false;
    if (replaces(disc->artist, release.artist) || replaces(disc->title, release.title)) return true;
    for (const OnlineRelease::Track& t : release.tracks) {
        const TrackRecord* track = db.track(discKey, static_cast<int16_t>(t.number));
        if (track && replaces(track->name, t.title)) return true;
    }
    return false;
}

void takeReleaseNames(Database& db, std::string_view discKey, const OnlineRelease& release, bool replaceUserNames) {
    const int d = db.discCollection().indexOfKey(discKey);
    if (d < 0) return;
    DiscRecord& disc = db.discCollection().at(d);
    take(disc.artist, release.artist, replaceUserNames);
    take(disc.title, release.title, replaceUserNames);
    for (const OnlineRelease::Track& t : release.tracks) {
        // Tested before the narrowing to int16_t, which would turn 65537 into 1 and rename the
        // wrong track.
        if (t.number < 1 || t.number > 99) continue;
        const int i = db.trackCollection().indexOfKey(discKey, static_cast<int16_t>(t.number));
        if (i >= 0) take(db.trackCollection().at(i).name, t.title, replaceUserNames);
    }
}

// An empty date or country drops out with its comma: no artist, title "Blue", country GB and one
// track give "? - Blue (GB, 1 track)".
std::string releaseLine(const OnlineRelease& release) {
    std::string line = (release.artist.empty() ? "?" : release.artist) + " - " +
                       (release.title.empty() ? "?" : release.title) + " (";
    if (!release.date.empty()) line += release.date + ", ";
    if (!release.country.empty()) line += release.country + ", ";
    line += std::to_string(release.tracks.size()) + (release.tracks.size() == 1 ? " track)" : " tracks)");
    return line;
}

}  // namespace karvo
