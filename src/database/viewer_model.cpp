/*
 * Works out what the disc viewer shows, without touching a window: line texts, their order, the
 * scroll width and the best match of a search. Lines carry the disc key or track number along with
 * the text, so the window can find the record again after sorting or gaps. Comparing ignores the
 * case of ASCII letters only, and text lengths count bytes, not characters. Deleting a disc with
 * its tracks is done here as well.
 */
#include "database/viewer_model.h"

#include <algorithm>

#include "database/database.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

constexpr size_t kDiscLineWidth = 200;
constexpr size_t kInfoLineWidth = 105;
constexpr size_t kMaxQuery = 199;
constexpr int kPixelsPerChar = 8;

// Bytes of multi-byte UTF-8 characters lie outside a to z and pass unchanged, so folding cannot
// break a character.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

std::string upperCopy(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

bool startsIgnoringCase(std::string_view s, std::string_view prefix) {
    // Checked first so that the loop never reads past the end of s.
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (upper(s[i]) != upper(prefix[i])) return false;
    return true;
}

// "The Ravens" as "Ravens, The", so that it sorts under its own word.
std::string articleLast(std::string_view s) { return std::string(s.substr(4)) + ", The"; }

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return upper(x) < upper(y); });
}

}  // namespace

// "The Ravens" with the title "Night" gives "Ravens, The: Night".
std::string discLineText(const DiscRecord& disc) {
    std::string text;
    if (!disc.artist.empty()) {
        if (startsIgnoringCase(disc.artist, "The ") && !startsIgnoringCase(disc.artist, "The The"))
            text = articleLast(disc.artist);
        else
            text = disc.artist;
        if (!text.empty()) text += ": ";
    }
    if (!disc.title.empty()) {
        // The title's article moves only when the title opens the line: "The Wall" without an
        // artist becomes "Wall, The", but after an artist it stays as it is.
        if (!text.empty() || !startsIgnoringCase(disc.title, "The "))
            text += disc.title;
        else
            text += articleLast(disc.title);
    }
    return std::string(utf8Prefix(text, kDiscLineWidth));
}

std::string viewerCaption(int discCount, int trackCount) {
    return fillText(KARVO_TEXT("karvo", "%1 CDs -- Database Viewer -- %2 Tracks"),
                    {std::to_string(discCount), std::to_string(trackCount)});
}

std::vector<DiscLine> viewerDiscLines(Database& db) {
    std::vector<DiscLine> lines;
    const DiscCollection& discs = db.discCollection();
    for (int i = 0; i < discs.count(); ++i) lines.push_back({discLineText(discs.at(i)), discs.at(i).discKey});
    // Sorts by the text shown, after articles have moved. Discs with equal texts keep their order
    // in the database.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const DiscLine& a, const DiscLine& b) { return lessIgnoringCase(a.text, b.text); });
    return lines;
}

std::vector<TrackLine> viewerTrackLines(Database& db, std::string_view discKey) {
    std::vector<TrackLine> lines;
    // An audio CD has at most 99 tracks; numbers that are not stored are left out.
    for (int16_t n = 1; n <= 99; ++n)
        if (const TrackRecord* t = db.track(discKey, n)) lines.push_back({std::to_string(n) + ": " + t->name, n});
    return lines;
}

int viewerTrackExtent(const std::vector<TrackLine>& lines) {
    int extent = 0;
    // An estimate of 8 pixels per byte, not a measurement: "12: Intro" has 9 bytes and gives 72.
    for (const auto& l : lines) extent = std::max(extent, kPixelsPerChar * static_cast<int>(l.text.size()));
    return extent;
}

namespace {

// The query in upper case, prepared once for a search over every track.
class TrackScorer {
public:
    explicit TrackScorer(std::string_view query) : query_(upperCopy(query)) {}

    // The percentage of the query's neighbouring letter pairs that occur anywhere in the name.
    // "Raven" has RA, AV, VE and EN; "Raving" contains the first two, so it scores 100 * 2 / 4 =
    // 50. A pair that repeats in the query counts each time.
    int score(std::string_view name) {
        // A shorter query has no pairs, and a single letter would make the division below one by
        // zero.
        if (query_.size() < 2) return 0;
        name_.assign(name);
        for (char& c : name_) c = upper(c);
        const std::string_view n(name_), q(query_);
        int hits = 0;
        for (size_t j = 0; j + 1 < q.size(); ++j)
            if (n.find(q.substr(j, 2)) != std::string_view::npos) ++hits;
        int score = static_cast<int>(100 * hits / static_cast<int>(q.size() - 1));
        // Holding every pair is not holding the query: "BC AB" has both pairs of "ABC" but not the
        // word, so it ranks below a real hit.
        if (score == 100 && n.find(q) == std::string_view::npos) score = 90;
        return score;
    }

private:
    std::string query_;
    std::string name_;  // reused: no allocation per track
};

}  // namespace

int findTrackScore(std::string_view query, std::string_view name) { return TrackScorer(query).score(name); }

const TrackRecord* findTrack(const TrackCollection& tracks, std::string_view query) {
    TrackScorer scorer(query);
    const TrackRecord* best = nullptr;
    int bestScore = 0;
    size_t bestLength = 1000;
    for (int i = 0; i < tracks.count(); ++i) {
        const TrackRecord& t = tracks.at(i);
        if (t.name.empty()) continue;
        int score = scorer.score(t.name);
        // On equal scores the shorter name wins, so "Raven" beats "Ravens" for the query "Raven";
        // with equal lengths the earlier track stays.
        if (score > bestScore || (score == bestScore && t.name.size() < bestLength)) {
            best = &t;
            bestScore = score;
            bestLength = t.name.size();
        }
    }
    return best;
}

std::optional<std::string> askTrackQuery(Prompts& prompts) {
    for (;;) {
        auto answer = prompts.inputText(KARVO_TEXT("karvo", "Track To Search For"),
                                        KARVO_TEXT("karvo", "Enter the desired track:"), "Track Name");
        if (!answer) return std::nullopt;
        // Asks again until the answer has the two bytes a pair needs, or the user cancels.
        if (answer->size() >= 2) return std::string(utf8Prefix(*answer, kMaxQuery));
    }
}

bool deleteStoredDisc(Database& db, std::string_view discKey) {
    DiscCollection& discs = db.discCollection();
    int d = discs.indexOfKey(discKey);
    if (d < 0 || discKey.empty()) return false;
    TrackCollection& tracks = db.trackCollection();
    // Backwards, because a removal moves later tracks down one: going up, removing 4 would put the
    // old 5 at 4 and skip it.
    for (int i = tracks.count() - 1; i >= 0; --i)
        if (tracks.at(i).discKey == discKey) tracks.removeAt(i);
    // d is still right here, since only tracks have been removed so far.
    discs.removeAt(d);
    return true;
}

std::string infoTrackLine(int16_t number, std::string_view name) {
    // The number and the dash count towards the limit, so they are kept and a long name is cut at
    // its end.
    return std::string(utf8Prefix(std::to_string(number) + " - " + std::string(name), kInfoLineWidth));
}

}  // namespace karvo
