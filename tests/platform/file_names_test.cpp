#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace karvo {
namespace {

namespace fs = std::filesystem;

TEST(EqualsIgnoringAsciiCase, Table) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"KARVO.CDI", "karvo.cdi", true},
        {"12345678.KCD", "12345678.kcd", true},
        {"a", "ab", false},
        {"\xC3\x89", "\xC3\xA9", false},  // É and é: only A to Z fold
        {"[", "{", false},                // 0x5B and 0x7B differ by 0x20 but are no letters
        {"", "", true},
    };
    for (auto [a, b, equal] : cases) EXPECT_EQ(equalsIgnoringAsciiCase(a, b), equal) << a << " vs " << b;
}

TEST(FindFileIgnoringCase, PrefersExactThenFirstInByteOrder) {
    fs::path dir = fs::path(std::getenv("KARVO_TEST_TMP")) / "find_file_ignoring_case";
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"karvo.cdi", "Karvo.Tri", "KARVO.tri", "SONGS"}) std::ofstream(dir / name) << name;

    struct Case {
        const char* name;
        const char* found;
    };
    const Case cases[] = {
        {"KARVO.CDI", "karvo.cdi"},  // only a lower-case copy exists
        {"karvo.cdi", "karvo.cdi"},  // exact
        {"KARVO.TRI", "KARVO.tri"},  // two candidates: byte order puts 'K','A' before 'K','a'
        {"Karvo.Tri", "Karvo.Tri"},  // exact wins over byte order
        {"songs", "SONGS"},         {"KARVO.DAT", "KARVO.DAT"},  // missing: the name as asked
    };
    for (auto [name, found] : cases)
        EXPECT_EQ(findFileIgnoringCase(dir.string(), name), (dir / found).string()) << name;
    EXPECT_EQ(findFileIgnoringCase((dir / "absent").string(), "X"), (dir / "absent" / "X").string());
    EXPECT_EQ(findFileIgnoringCase(dir.string() + "/", "KARVO.CDI"), (dir / "karvo.cdi").string())
        << "a folder given with its slash gets no second one";
}

}  // namespace
}  // namespace karvo
