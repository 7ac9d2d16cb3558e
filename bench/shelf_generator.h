#pragma once
// Builds a collector's database of any size for the benchmarks: discs with
// 16-digit keys, names of a few words and ten tracks each on average.
#include <memory>
#include <string>

#include "database/database.h"

namespace karvo::bench {

inline std::string shelfDiscKey(int i) { return std::to_string(1000000000000000LL + static_cast<long long>(i) * 7919); }

// `tracks` track records over tracks / 10 discs (8 to 12 tracks a disc).
inline void fillShelf(Database& db, int tracks) {
    int disc = 0;
    for (int made = 0; made < tracks; ++disc) {
        auto d = std::make_unique<DiscRecord>();
        d->discKey = shelfDiscKey(disc);
        d->lastPosition = "16909060";
        d->artist = "Artist number " + std::to_string(disc % 997);
        d->title = "A title of some length, disc " + std::to_string(disc);
        d->playList = "0102030405060708091011";
        db.discCollection().insert(d);
        const int count = 8 + disc % 5;
        for (int n = 1; n <= count && made < tracks; ++n, ++made) {
            auto t = std::make_unique<TrackRecord>();
            t->number = static_cast<int16_t>(n);
            t->discKey = shelfDiscKey(disc);
            t->name = "Song " + std::to_string(made) + " in the key of " + std::to_string(n);
            t->file = made % 3 ? "No File" : "12345678.KCD";
            db.trackCollection().insert(t);
        }
    }
}

}  // namespace karvo::bench
