/*
 * Checks how the data folder is chosen, how its option is taken off the command line, and how the
 * folder is created. The option wins over KARVO_HOME, then come XDG_DATA_HOME and HOME, and an
 * empty value counts as not set. The choice reads variables through a function passed in, so the
 * table never touches the real environment. Creating the folder reports failure by returning false
 * with a text.
 */
#include "platform/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace karvo {
namespace {

namespace fs = std::filesystem;

struct DirCase {
    const char* option;  // nullptr: no --data-dir
    std::map<std::string, std::string> env;
    const char* want;
};

TEST(ResolveDataDir, Table) {
    const DirCase cases[] = {
        {"/opt/d", {{"KARVO_HOME", "/k"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/opt/d"},
        {nullptr, {{"KARVO_HOME", "/k"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/k"},
        {nullptr, {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/karvo"},
        {nullptr, {{"HOME", "/h"}}, "/h/.local/share/karvo"},
        {nullptr, {{"KARVO_HOME", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/karvo"},
        {"", {{"KARVO_HOME", "/k"}}, "/k"},
        {nullptr, {}, ""},
    };
    for (const auto& c : cases) {
        // An unset variable gives nullptr and an empty one gives "", so the table can test both.
        // The pointers lead into the case's own map, which outlives the call.
        EnvLookup env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        auto option = c.option ? std::optional<std::string_view>(c.option) : std::nullopt;
        EXPECT_EQ(resolveDataDir(option, env), c.want)
            << "option " << (c.option ? c.option : "(none)") << ", " << c.env.size() << " variables";
    }
}

TEST(TakeDataDirOption, RemovesTheOptionAndKeepsTheRest) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> dir;
        std::vector<std::string> rest;
        bool missing;
    };
    const Case cases[] = {
        {{"prog", "list", "--data-dir", "/d", "--json"}, "/d", {"prog", "list", "--json"}, false},
        {{"prog", "--data-dir=/e", "show"}, "/e", {"prog", "show"}, false},
        {{"prog", "show", "1"}, std::nullopt, {"prog", "show", "1"}, false},
        {{"prog", "list", "--data-dir"}, std::nullopt, {"prog", "list"}, true},
    };
    for (const auto& c : cases) {
        // The function edits the argument array in place, so it works on a copy. The strings must
        // all be stored before their addresses are taken, since growing the vector could move
        // them.
        std::vector<std::string> storage = c.args;
        std::vector<char*> argv;
        for (auto& s : storage) argv.push_back(s.data());
        // Ends the array with a null pointer as main's argv does; argc does not count it.
        argv.push_back(nullptr);
        int argc = static_cast<int>(storage.size());
        bool missing = false;
        auto dir = takeDataDirOption(argc, argv.data(), &missing);
        // The call has lowered argc, so only what is left is compared: "--data-dir /d" takes 5
        // arguments to 3, "--data-dir=/e" takes 3 to 2.
        std::vector<std::string> rest(argv.begin(), argv.begin() + argc);
        EXPECT_EQ(dir, c.dir) << c.args[1];
        EXPECT_EQ(rest, c.rest) << c.args[1];
        EXPECT_EQ(missing, c.missing) << c.args[1];
    }
}

TEST(EnsureDataDir, CreatesNestedFolderAndRefusesAFile) {
    fs::path root = fs::path(std::getenv("KARVO_TEST_TMP")) / "ensure_data_dir";
    // Remains of an earlier run would make the first call find its folder already there, and the
    // link below could not be created.
    fs::remove_all(root);
    fs::path nested = root / "a" / "karvo";
    std::string error;
    ASSERT_TRUE(ensureDataDir(nested.string(), &error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(ensureDataDir(nested.string(), &error)) << "an existing folder is fine";

    std::ofstream(root / "plain") << "x";
    EXPECT_FALSE(ensureDataDir((root / "plain").string(), &error));
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
    EXPECT_FALSE(ensureDataDir("", &error));

    // A folder that cannot even be looked at is refused with the reason, not thrown over.
    fs::create_directory_symlink(root / "loop", root / "loop");
    error.clear();
    // The link points to itself, so following it never ends and the system reports an error. The
    // text was cleared before, so the reason found must come from this call.
    EXPECT_FALSE(ensureDataDir((root / "loop" / "karvo").string(), &error));
    EXPECT_NE(error.find("symbolic links"), std::string::npos) << error;
}

}  // namespace
}  // namespace karvo
