#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/records.h"

namespace karvo {

struct CurrentDisc;

// The older settings-file database, asked about a disc that is not stored
// yet. Called on the GUI thread.
class OldDiscLookup {
public:
    virtual ~OldDiscLookup() = default;
    // When the old database holds `disc.discKey`: fills the disc's artist,
    // title, last position, lists, flags and tracks 1..trackCount with
    // bounded copies, removes the disc from the old database, returns true.
    virtual bool lookUpOldDisc(CurrentDisc& disc) = 0;
};

// The default: there is no old database.
class NoOldDatabase final : public OldDiscLookup {
public:
    bool lookUpOldDisc(CurrentDisc&) override { return false; }
};

// The disc database in memory. Either collection is absent until it is read
// from its file or first needed.
class Database {
public:
    std::unique_ptr<DiscCollection> discs;
    std::unique_ptr<TrackCollection> tracks;

    // The collections, created empty when absent.
    DiscCollection& discCollection();
    TrackCollection& trackCollection();

    const DiscRecord* disc(std::string_view discKey) const;
    const TrackRecord* track(std::string_view discKey, int16_t number) const;

    // Not owned; must outlive its use here. Null restores the default,
    // which finds nothing.
    void setOldDatabase(OldDiscLookup* lookup) { oldDatabase_ = lookup; }
    OldDiscLookup& oldDatabase();

private:
    OldDiscLookup* oldDatabase_ = nullptr;
};

// Replaces the stored disc and its tracks 1..trackCount by what `disc`
// holds; a disc not stored yet is first looked up in the old database.
// Stored tracks above trackCount stay. Does nothing unless `discLoaded`.
// False when a record could not be inserted (a collection is full).
bool storeDiscRecord(Database& db, CurrentDisc& disc, bool discLoaded);

// Why storeDiscRecord could not store everything: which list is full and
// what that means for the user. Empty while both lists have room.
std::string databaseFullText(const Database& db);

// Loads the stored disc and its tracks over `disc` (an empty stored title
// becomes "No Title", an empty file "No File"); a disc not stored yet is
// stored at once, as storeDiscRecord does. Does nothing unless
// `discLoaded`. False as storeDiscRecord.
bool recallStoredDisc(Database& db, CurrentDisc& disc, bool discLoaded);

// The drive opened or stopped being ready: stores the disc when loaded, then
// clears `discLoaded`, the key and the track count and sets lastPosition to
// "0". The caller frees its play order. False as storeDiscRecord.
bool forgetCurrentDisc(Database& db, CurrentDisc& disc, bool& discLoaded);

}  // namespace karvo
