#pragma once

namespace karvo {

class Database;
class DatabaseFiles;
class PlayerCore;
class Prompts;
class Random;
struct ExchangeFolders;
struct OnlineNames;

// What the database windows and commands work on. The program owns all of
// it; every part must outlive the windows. GUI thread only.
struct DatabaseContext {
    PlayerCore& core;      // the disc in the drive (messages 5007, 5008) and its redisplay
    Database& db;          // the collections the windows edit in place
    DatabaseFiles& files;  // the data directory: KARVO.INI, SONGS, the database save
    Prompts& prompts;      // message boxes and the track query
    Random& random;        // free names for imported song files
    const OnlineNames* online = nullptr;  // disc ids and the MusicBrainz look-up; null: neither
};

// SONGS and SONGS/TRADE of the data directory, found ignoring case.
ExchangeFolders exchangeFolders(const DatabaseFiles& files);

// After the database changed under the disc in the drive: when a disc is
// loaded, recall it, rebuild the play order keeping the current track,
// redisplay it and reload the lyrics.
void refreshDriveDisc(PlayerCore& core, Database& db);

}  // namespace karvo
