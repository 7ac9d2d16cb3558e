#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

class Database;
class Prompts;
class TrackCollection;
struct DiscRecord;
struct TrackRecord;

// The rules of the database viewer and the disc information dialog. Discs
// are named by their keys and tracks by (key, number), never by positions,
// so a disc the player reads while a window is open cannot shift them.

// A disc's line in the viewer's list: "Ravens, The: Night". At most 200 bytes.
std::string discLineText(const DiscRecord& disc);

// "12 CDs -- Database Viewer -- 150 Tracks"
std::string viewerCaption(int discCount, int trackCount);

struct DiscLine {
    std::string text;
    std::string discKey;
};
// Every stored disc, in the order the list shows them (alphabetical, ignoring case).
std::vector<DiscLine> viewerDiscLines(Database& db);

struct TrackLine {
    std::string text;
    int16_t number = 0;
};
// The stored tracks of a disc, "3: Name", by number.
std::vector<TrackLine> viewerTrackLines(Database& db, std::string_view discKey);
// The list's horizontal extent for its longest line: 8 pixels a character.
int viewerTrackExtent(const std::vector<TrackLine>& lines);

// The fuzzy score of a track name for a query of at least 2 characters:
// the share of the query's two-character pieces found in the name, in
// percent, 90 for a full share without the whole query.
int findTrackScore(std::string_view query, std::string_view name);
// The best-scoring named track; ties go to the shorter name. Null when no
// track has a name.
const TrackRecord* findTrack(const TrackCollection& tracks, std::string_view query);
// Asks for the query until it has 2 characters or more; nullopt on cancel.
std::optional<std::string> askTrackQuery(Prompts& prompts);

// Removes the disc and every track record of it. False when it is not stored.
bool deleteStoredDisc(Database& db, std::string_view discKey);

// A line of the disc information dialog: "3 - Name", at most 105 bytes.
std::string infoTrackLine(int16_t number, std::string_view name);

} // namespace karvo
