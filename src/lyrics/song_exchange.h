#pragma once
#include <string>

namespace karvo {

class Database;
class Prompts;
class Random;
struct DiscRecord;
struct TrackRecord;

// Song files travel between users through SONGS/TRADE: each song file beside
// a seven-line ".HDR" text naming its disc and track. GUI thread only.
struct ExchangeFolders {
    std::string songs;  // SONGS in the data directory
    std::string trade;  // SONGS/TRADE
};

// Copies the track's song file into the trade folder with its header; a
// track without a plain song file name is skipped. Empty, or the file that
// failed and why (no header is written when the song could not be copied).
std::string exportTrackSong(const TrackRecord& track, const DiscRecord* disc, const ExchangeFolders& folders);
// Every track with a song; tells "All songs exported.", or which songs failed.
void exportAllSongs(Database& db, const ExchangeFolders& folders, Prompts& prompts);
// The songs of one disc; tells "<title> exported.", or which songs failed.
void exportDiscSongs(Database& db, const DiscRecord& disc, const ExchangeFolders& folders, Prompts& prompts);

// Merges the disc and track one header names into the database and takes its
// song file into SONGS under a free name. True when the song was imported.
bool importHeader(Database& db, const std::string& headerPath, const ExchangeFolders& folders, Prompts& prompts,
                  Random& random);
// Every header of the trade folder; tells how many songs came in and returns
// that count. The caller then refreshes the disc in the drive.
int importAllSongs(Database& db, const ExchangeFolders& folders, Prompts& prompts, Random& random);

} // namespace karvo
