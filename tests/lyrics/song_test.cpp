/*
 * Covers the song in memory: a word table that holds each text once, and parts whose syllables
 * refer to it by index. Adding a syllable looks up or adds its text, creates the part if needed
 * and grows the part's list. The tests also fix the limits a list keeps and the rule for when a
 * song is timed.
 */
#include "lyrics/song.h"

#include <gtest/gtest.h>

namespace karvo {
namespace {

TEST(Song, WordTableKeepsOneEntryPerExactText) {
    Song song;
    // The table does not exist until the first lookup creates it. An empty text is a text like any
    // other and gets its own entry.
    EXPECT_FALSE(song.wordTable);
    EXPECT_EQ(wordIndexOf(song, "la"), 0);
    EXPECT_EQ(wordIndexOf(song, "La"), 1);  // case counts
    EXPECT_EQ(wordIndexOf(song, "la"), 0);
    EXPECT_EQ(wordIndexOf(song, ""), 2);
    ASSERT_TRUE(song.wordTable);
    EXPECT_EQ(song.wordTable->items.size(), 3u);
}

TEST(Song, AppendCreatesThePartAndSharesTexts) {
    Song song;
    ASSERT_TRUE(appendSyllable(song, 3, "Hal", SyllableKind::Syllable, 1200));
    ASSERT_TRUE(appendSyllable(song, 3, "lo", SyllableKind::EndWord, -5));
    ASSERT_TRUE(appendSyllable(song, 1, "Hal", SyllableKind::EndLine, 0));
    // Parts run from 1 to 10, and a number outside that range is refused.
    EXPECT_FALSE(appendSyllable(song, 0, "x", SyllableKind::EndWord, 1));
    EXPECT_FALSE(appendSyllable(song, 11, "x", SyllableKind::EndWord, 1));

    EXPECT_FALSE(song.part(2));
    ASSERT_TRUE(song.part(3));
    const auto& p3 = *song.part(3);
    EXPECT_EQ(p3.limit, 100);
    EXPECT_EQ(p3.delta, 10);
    ASSERT_EQ(p3.items.size(), 2u);
    EXPECT_EQ(p3.items[0].wordIndex, 0);
    EXPECT_EQ(p3.items[1].time, 0) << "a negative time is stored as 0";
    EXPECT_EQ(song.part(1)->items[0].wordIndex, 0) << "repeated text shares its entry";
    EXPECT_EQ(textOf(song, p3.items[1]), "lo");
    // Part 2 is absent, so this is the highest number in use and not a count of parts.
    EXPECT_EQ(highestPart(song), 3);

    clearSongContents(song);
    EXPECT_FALSE(song.wordTable);
    EXPECT_EQ(highestPart(song), 0);
}

TEST(Song, ListGrowsByItsDeltaAndStopsAtTheCollectionBound) {
    SongList<Syllable> list;
    // A new list has limit 100 and delta 10, so the 101st item raises the limit to 110.
    for (int i = 0; i < 101; ++i) ASSERT_TRUE(list.append({}));
    EXPECT_EQ(list.limit, 110);
    list.delta = 0;  // as a damaged file may store it
    // Ten more items make 111, one past the limit. Growth by a delta of 0 would leave no room, so
    // a step of 10 is used and the limit becomes 120.
    for (int i = 101; i < 111; ++i) ASSERT_TRUE(list.append({}));
    EXPECT_EQ(list.limit, 120);
    while (list.items.size() < static_cast<size_t>(kMaxListItems)) ASSERT_TRUE(list.append({}));
    // The last step is cut off at the bound, and a full list refuses the next item.
    EXPECT_EQ(list.limit, kMaxListItems);
    EXPECT_FALSE(list.append({}));
}

TEST(Song, Timed) {
    struct Case {
        const char* what;
        int part;
        int32_t firstTime;
        int32_t secondTime;
        bool timed;
    };
    // Only the first syllable of part 1 decides. A time of 0 means untimed, and times in part 2 do
    // not help.
    const Case cases[] = {
        {"part 1 timed", 1, 500, 900, true},
        {"first syllable untimed", 1, 0, 900, false},
        {"only part 2", 2, 500, 900, false},
    };
    for (const auto& c : cases) {
        Song song;
        appendSyllable(song, c.part, "a", SyllableKind::Syllable, c.firstTime);
        appendSyllable(song, c.part, "b", SyllableKind::EndWord, c.secondTime);
        EXPECT_EQ(hasTimedSyllables(song), c.timed) << c.what;
    }
    Song empty;
    empty.part(1).emplace();
    EXPECT_FALSE(hasTimedSyllables(empty)) << "an empty part 1";
}

}  // namespace
}  // namespace karvo
