#pragma once
#include <string>
#include <string_view>

#include "database/musicbrainz.h"

namespace karvo {

class Database;

// A stored name the user gave: neither empty nor one of the defaults a disc
// starts with ("No Artist", "No Title", "No Name").
bool isUserName(std::string_view name);

// Whether taking `release` for the stored disc `discKey` would replace a
// name the user gave (its artist, title or a track name) by another.
bool replacesUserNames(const Database& db, std::string_view discKey, const OnlineRelease& release);

// Writes the release's artist, title and track titles into the stored disc
// and its tracks (found by number; tracks the database lacks stay absent),
// cut to 100 bytes. Names the user gave change only with `replaceUserNames`.
// Empty names of the release change nothing.
void takeReleaseNames(Database& db, std::string_view discKey, const OnlineRelease& release, bool replaceUserNames);

// The line the user picks a release by: "Artist - Title (1992-05-26, GB, 12 tracks)".
std::string releaseLine(const OnlineRelease& release);

}  // namespace karvo
