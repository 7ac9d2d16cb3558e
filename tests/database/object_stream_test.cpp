/*
 * Pins the byte layout that ObjectStream writes and checks that reading gives the same values
 * back. Writing tests run a lambda through written() and compare the result as hex text, while
 * reading tests feed hand-made bytes to a ReadStream and then look at both the value and the
 * stream status. The error tests rest on one rule: the first error stays, later reads give zero,
 * empty or null, and later writes do nothing. The last tests apply the same rules to a list of
 * objects, where a type tag stands before the list and before its items.
 */
#include "database/object_stream.h"

#include <gtest/gtest.h>

#include <functional>

#include "database/buffered_file_stream.h"
#include "database/stream_test_util.h"

namespace karvo {
namespace {

using test::Bytes;
using test::bytesOf;
using test::hex;
using test::ReadStream;
using test::written;
using test::operator+;

struct EncodeCase {
    const char* what;
    std::function<void(ObjectStream&)> write;
    Bytes bytes;
};

// Numbers are stored low byte first in two's complement, so Integer -2 is 0xFFFE and appears as FE
// FF. A text has a two-byte length in front and no terminator. A short text has a fixed size of 21
// bytes: up to 20 characters, a zero, and zero padding, so "hi" takes 3 bytes plus 18 of padding.
TEST(ObjectStreamEncoding, PrimitivesAsStored) {
    const EncodeCase cases[] = {
        {"Integer -2", [](ObjectStream& s) { s.writeInteger(-2); }, bytesOf({0xFE, 0xFF})},
        {"Word 0xABCD", [](ObjectStream& s) { s.writeWord(0xABCD); }, bytesOf({0xCD, 0xAB})},
        {"Longint 0x12345678", [](ObjectStream& s) { s.writeLongint(0x12345678); }, bytesOf({0x78, 0x56, 0x34, 0x12})},
        {"Longint -1", [](ObjectStream& s) { s.writeLongint(-1); }, bytesOf({0xFF, 0xFF, 0xFF, 0xFF})},
        {"Byte 200", [](ObjectStream& s) { s.writeByte(200); }, bytesOf({200})},
        {"Boolean true", [](ObjectStream& s) { s.writeBoolean(true); }, bytesOf({1})},
        {"Boolean false", [](ObjectStream& s) { s.writeBoolean(false); }, bytesOf({0})},
        {"text abc", [](ObjectStream& s) { s.writeText("abc"); }, bytesOf({0x03, 0x00, 0x61, 0x62, 0x63})},
        {"empty text", [](ObjectStream& s) { s.writeText(""); }, bytesOf({0x00, 0x00})},
        {"absent object", [](ObjectStream& s) { s.writeObject(nullptr); }, bytesOf({0x00, 0x00})},
        {"short text", [](ObjectStream& s) { s.writeShortText("hi"); }, bytesOf({'h', 'i', 0}) + Bytes(18, 0)},
        {"short text cut at 20", [](ObjectStream& s) { s.writeShortText("abcdefghijklmnopqrstuvwxyz"); },
         Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(written(c.write)), hex(c.bytes)) << c.what;
}

TEST(ObjectStreamEncoding, ReadsBackWhatItWrote) {
    const Bytes bytes = written([](ObjectStream& s) {
        s.writeInteger(-32768);
        s.writeWord(65535);
        s.writeLongint(-123456789);
        s.writeText("abc");
        s.writeText("");
        // Exactly 20 characters, the longest short text that comes back uncut.
        s.writeShortText("twenty characters!!!");
        s.writeBoolean(true);
    });
    ReadStream r(bytes);
    // Nothing in the bytes marks where a value starts or what type it has, so the reads must
    // follow the order of the writes exactly.
    EXPECT_EQ(r.stream.readInteger(), -32768);
    EXPECT_EQ(r.stream.readWord(), 65535);
    EXPECT_EQ(r.stream.readLongint(), -123456789);
    EXPECT_EQ(r.stream.readText(), "abc");
    EXPECT_EQ(r.stream.readText(), "");
    EXPECT_EQ(r.stream.readShortText(), "twenty characters!!!");
    EXPECT_TRUE(r.stream.readBoolean());
    EXPECT_EQ(r.stream.status(), StreamStatus::Ok);
}

TEST(ObjectStreamEncoding, LenientReads) {
    // Any non-zero byte is true; a text ends at a zero byte like a C text;
    // a short text ignores what follows its terminator.
    ReadStream r(bytesOf({7, 0x04, 0x00, 'a', 0, 'b', 'c', 'x', 0, 'j', 'u', 'n', 'k'}) + Bytes(15, 'z'));
    EXPECT_TRUE(r.stream.readBoolean());
    // The length of 4 covers a, 0, b and c. All four bytes are consumed although the result is
    // only "a"; otherwise the next read would not start at x.
    EXPECT_EQ(r.stream.readText(), "a");
    // The field is x, 0, the four letters of junk and 15 times z, which makes the full 21 bytes.
    EXPECT_EQ(r.stream.readShortText(), "x");
    EXPECT_TRUE(r.stream.ok());
}

TEST(ObjectStreamErrors, EndOfFileZeroFillsAndSticks) {
    // A tiny buffer makes the read that crosses the end span several refills.
    for (size_t buffer : {size_t{2}, kDatabaseBufferSize}) {
        ReadStream r(bytesOf({0x01, 0x02, 0x03}), buffer);
        // Four bytes are wanted and three are there. The result is 0 and not 0x00030201, so a
        // caller never sees a half-read number.
        EXPECT_EQ(r.stream.readLongint(), 0) << "bytes already copied are zeroed too; buffer " << buffer;
        EXPECT_EQ(r.stream.status(), StreamStatus::ReadError);
        EXPECT_EQ(r.stream.statusDetail(), 0);
        EXPECT_EQ(r.stream.readByte(), 0);
        EXPECT_EQ(r.stream.readText(), "");
        EXPECT_EQ(r.stream.readObject(), nullptr);
        r.stream.setError(StreamStatus::GetError, 99);
        EXPECT_EQ(r.stream.status(), StreamStatus::ReadError) << "the first error stays";
    }
}

TEST(ObjectStreamErrors, WritesIgnoredAfterError) {
    const Bytes bytes = written([](ObjectStream& s) {
        s.writeByte(1);
        s.setError(StreamStatus::WriteError, 0);
        s.writeText("lost");
        s.writeObject(nullptr);
    });
    EXPECT_EQ(hex(bytes), "") << "the pending byte is not written out either once in error";
}

TEST(ObjectStreamErrors, UnknownTypeTag) {
    ReadStream r(bytesOf({0xE7, 0x03, 0x01, 0x02}));  // 999
    EXPECT_EQ(r.stream.readObject(), nullptr);
    EXPECT_EQ(r.stream.status(), StreamStatus::GetError);
    // The detail carries the tag that no type is registered for, so the caller can report it.
    EXPECT_EQ(r.stream.statusDetail(), 999);
}

struct Unregistered : Streamable {};

// Its store() would write four bytes, so an empty output in the test below comes from the
// registry's refusal and not from a type that has nothing to write.
struct ReadOnlyThing : Streamable {
    int32_t value = 0;
    void store(ObjectStream& s) const override { s.writeLongint(value); }
    static std::unique_ptr<ReadOnlyThing> load(ObjectStream& s) {
        auto t = std::make_unique<ReadOnlyThing>();
        t->value = s.readLongint();
        return t;
    }
};

// A separate C++ type that inherits load(), needed to claim a tag that ReadOnlyThing already
// holds.
struct OtherThing : ReadOnlyThing {};

TEST(ObjectStreamErrors, UnwritableTypesWriteNothing) {
    StreamRegistry registry;
    registry.add<ReadOnlyThing>(1000, /*writable=*/false);
    Unregistered unregistered;
    ReadOnlyThing readOnly;
    for (const Streamable* object :
         {static_cast<const Streamable*>(&unregistered), static_cast<const Streamable*>(&readOnly)}) {
        // Copied out inside the lambda, because the stream can only be reached while written()
        // runs it.
        StreamStatus status{};
        const Bytes bytes = written([&](ObjectStream& s) {
            s.setRegistry(&registry);
            s.writeObject(object);
            status = s.status();
        });
        EXPECT_EQ(status, StreamStatus::PutError);
        // Not even the tag 1000 is written: the refusal comes before the first byte, so no half
        // object is left in the output.
        EXPECT_EQ(hex(bytes), "");
    }
    // The read-only type still reads.
    ReadStream r(bytesOf({0xE8, 0x03, 0x2A, 0, 0, 0}));
    // The bytes are tag 1000 (E8 03) and the Longint 42 (2A 00 00 00). The registry has to be set
    // before the read, as it maps the tag to load().
    r.stream.setRegistry(&registry);
    auto object = r.stream.readObjectAs<ReadOnlyThing>();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->value, 42);
}

TEST(StreamRegistryDeathTest, MisuseStopsTheProgram) {
    // Tag 0 cannot belong to a type because an absent object is written as 00 00.
    EXPECT_DEATH(StreamRegistry().add<ReadOnlyThing>(0), "reserved");
    EXPECT_DEATH(
        {
            StreamRegistry r;
            r.add<ReadOnlyThing>(1000);
            r.add<OtherThing>(1000);
        },
        "TypeTag registered twice");
    EXPECT_DEATH(
        {
            StreamRegistry r;
            r.add<ReadOnlyThing>(1000);
            r.add<ReadOnlyThing>(1001);
        },
        "type registered twice");
}

TEST(ObjectCollectionStream, FixtureAndRoundTrip) {
    registerDatabaseTypes();
    ObjectCollection list(100, 10);
    auto item = std::make_unique<TrackRecord>();
    item->number = 1;
    ASSERT_TRUE(list.append(item));
    std::unique_ptr<TrackRecord> none;
    // A null item is refused, which is why the Count written below is still 1.
    EXPECT_FALSE(list.append(none));
    // The item's part is tag 1003 (EB 03), number 1, three empty texts of two zero bytes each, and
    // a final 1 for play, which a new record has switched on.
    const Bytes bytes = written([&](ObjectStream& s) { s.writeObject(&list); });
    // Tag 50, Count 1, Limit 100, Delta 10, one TrackRecord, no Duplicates byte.
    EXPECT_EQ(hex(bytes), hex(bytesOf({0x32, 0, 1, 0, 100, 0, 10, 0, 0xEB, 0x03, 1, 0, 0, 0, 0, 0, 0, 0, 1})));
    ReadStream r(bytes);
    auto back = r.stream.readObjectAs<ObjectCollection>();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(r.stream.ok());
    EXPECT_EQ(back->count(), 1);
    EXPECT_TRUE(back->allAre<TrackRecord>());
    EXPECT_EQ(back->capacity().limit(), 100);
    EXPECT_EQ(back->capacity().delta(), 10);
}

TEST(ObjectCollectionStream, DamagedListsAreRejected) {
    struct Case {
        const char* what;
        Bytes bytes;
        StreamStatus status;
        uint16_t detail;
    };
    Bytes nested;
    // Each 8-byte header announces one item, and that item is the next list. The data does run out
    // after 40 levels, but the expected status is GetError and not ReadError, so the reader has to
    // give up on depth before it gets there.
    for (int i = 0; i < 40; ++i) nested = nested + bytesOf({0x32, 0, 1, 0, 1, 0, 1, 0});
    // The detail tells whose fault it is: a bad item reports its own tag (0 for absent, 0x3039 =
    // 12345 for unknown), while a bad count or too deep a nesting reports the list's tag, 50.
    const Case cases[] = {
        {"absent item", bytesOf({0x32, 0, 1, 0, 1, 0, 1, 0, 0, 0}), StreamStatus::GetError, 0},
        {"negative count", bytesOf({0x32, 0, 0xFF, 0xFF, 1, 0, 1, 0}), StreamStatus::GetError, 50},
        {"unknown item", bytesOf({0x32, 0, 1, 0, 1, 0, 1, 0, 0x39, 0x30}), StreamStatus::GetError, 12345},
        {"nested without end", nested, StreamStatus::GetError, 50},
    };
    for (const auto& c : cases) {
        ReadStream r(c.bytes);
        auto list = r.stream.readObjectAs<ObjectCollection>();
        EXPECT_EQ(r.stream.status(), c.status) << c.what;
        EXPECT_EQ(r.stream.statusDetail(), c.detail) << c.what;
        // After an error both no list and an empty list are accepted, but a list must not keep a
        // damaged item.
        if (list) {
            EXPECT_EQ(list->count(), 0) << c.what;
        }
    }
}

}  // namespace
}  // namespace karvo
