#pragma once
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cd/disc_id.h"
#include "database/musicbrainz.h"
#include "platform/profile.h"
#include "player/player_observer.h"

namespace karvo {

class CdDriver;
class Database;
class DiscIdFile;
class PlayerCore;
class Prompts;
struct TrackInfo;

// What the windows need to show a disc's ids and to look its names up
// online. The program owns it and keeps it for its whole run; GUI thread.
struct OnlineNames {
    std::shared_ptr<MusicBrainzLookup> lookup;  // shared with the worker threads that use it
    DiscIdFile& ids;                            // KARVO.IDS of the data directory
    Prompts& prompts;                           // what the look-up tells and asks
    std::string winIniPath;                     // where "Look Up Unknown Discs Online" is kept
    ProfileWriter winIniWriter;                 // how it is written (told, never in a read-only folder)
};

// Runs the look-up on a worker thread; `done` gets the result on the GUI
// thread unless `context` is gone by then. Returns at once.
void lookUpInBackground(QObject* context, const OnlineNames& online, const DiscIds& ids,
                        std::function<void(LookupResult)> done);

// The release the user takes: the only one, or the one picked from a list
// of several (modal); nullopt when the list is cancelled.
std::optional<size_t> chooseRelease(const std::vector<OnlineRelease>& releases, QWidget* parent);

// The drive read a disc (`tracks` as it lists them): its ids go to KARVO.IDS,
// and a disc seen the first time is looked up when the user turned "Look Up
// Unknown Discs Online" on. The names found fill only what is unnamed; with
// several releases the user picks one. A failed look-up is only logged:
// nobody pressed a button.
void noteDiscRead(const OnlineNames& online, PlayerCore& core, Database& db, const std::vector<TrackInfo>& tracks,
                  bool firstSeen, QWidget* window);

// noteDiscRead for every disc the player reads, as its observer for as long
// as this object lives. GUI thread.
class DiscReadNotes final : public PlayerObserver {
public:
    DiscReadNotes(const OnlineNames& online, PlayerCore& core, Database& db, CdDriver& cd, QWidget* window);
    ~DiscReadNotes() override;
    DiscReadNotes(const DiscReadNotes&) = delete;
    DiscReadNotes& operator=(const DiscReadNotes&) = delete;

    void discRead(bool firstSeen) override;

private:
    const OnlineNames& online_;
    PlayerCore& core_;
    Database& db_;
    CdDriver& cd_;
    QWidget* window_;
};

}  // namespace karvo
