#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace karvo {

class Database;
struct OnlineRelease;

// What the disc information dialog needs from the player: the disc in the
// drive kept in step with the database.
class CdInfoHost {
public:
    virtual ~CdInfoHost() = default;
    virtual void storeCurrentDisc() = 0;   // the database gets the drive's latest state
    virtual void recallCurrentDisc() = 0;  // the drive's disc shows stored names at once
    virtual void refreshDiscInDrive() = 0; // recall, rebuild the order keeping the track, redisplay
    virtual void refillViewer() = 0;       // the viewer that opened the dialog lists again
};

// The rules of the dialog that names a disc and its tracks and chooses which
// tracks play. It edits the stored records directly, found by key and track
// number each time, so records the player inserts meanwhile do not confuse it.
class CdInfoModel {
public:
    // What the dialog's controls hold when the model is asked to act.
    struct Controls {
        std::string artist;
        bool artistChanged = false;
        std::string title;
        bool titleChanged = false;
        std::string name;          // the track name edit
        bool nameChanged = false;  // typed into since the model last filled it
        bool play = false;         // the "Play" box
    };
    // The track the controls are to show after a change of line.
    struct Shown {
        int line = -1;
        std::string name;
        bool play = false;
    };

    CdInfoModel(Database& db, std::string discKey, CdInfoHost& host);

    const std::string& artist() const { return artist_; }
    const std::string& title() const { return title_; }
    // One "n - name" line per stored track of the disc, in track order.
    const std::vector<std::string>& lines() const { return lines_; }

    // Commits the line shown so far (its play flag; its name, artist and
    // title when typed into) and shows `selectedLine`. Nullopt with no lines.
    std::optional<Shown> commitAndShowTrack(int selectedLine, const Controls& controls);

    // Tab in the name edit: the next line, or from the last line a pass over
    // the first and back, after which the focus goes to "Done".
    struct TabMove {
        std::optional<Shown> shown;
        bool focusDone = false;
    };
    TabMove tabInName(int selectedLine, const Controls& controls);

    // Takes artist and title as they stand, commits the shown line and lets
    // the viewer and the player pick the changes up.
    void done(int selectedLine, const Controls& controls);

    // Names from the web service. Whether taking `release` would replace a
    // name the user gave, stored or typed into the controls.
    bool releaseReplacesNames(const OnlineRelease& release, const Controls& controls) const;
    // Stores what was typed, then takes the release's names (user names only
    // with `replaceUserNames`); the controls then show artist(), title() and
    // the returned track, and lines() are new.
    std::optional<Shown> takeRelease(const OnlineRelease& release, int selectedLine, const Controls& controls,
                                     bool replaceUserNames);

private:
    void commitShown(const Controls& controls);
    void readStored();

    Database& db_;
    std::string discKey_;
    CdInfoHost& host_;
    std::string artist_, title_;
    std::vector<std::string> lines_;
    std::vector<int16_t> numbers_;  // the track of each line
    int shownLine_ = -1;
};

} // namespace karvo
