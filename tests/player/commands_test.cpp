#include "player/commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace karvo {
namespace {

TEST(CommandTable, EveryNumberNamesOneCommand) {
    std::set<int> ids;
    for (const CommandEntry& c : commandSpecs()) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(ids.insert(c.id).second) << "defined twice";
        EXPECT_NE(std::string(c.name), "");
        EXPECT_EQ(findCommand(c.id), &c);
    }
    EXPECT_EQ(findCommand(4242), nullptr);
    EXPECT_STREQ(commandName(4242), "");
}

// A command runs while it is in the table, something runs it and its need is met.
TEST(CommandTable, AvailableOnlyWhenBoundAndItsNeedIsMet) {
    const struct Case {
        int id;
        bool bound;
        bool virtualTray;
        bool available;
    } cases[] = {
        {kCmdAbout, true, false, true},
        {kCmdAbout, false, false, false},
        {kCmdOpenDrawer, true, true, true},
        {kCmdOpenDrawer, true, false, false},
        {kCmdEject, true, true, false},  // this table's drive ejects only without a virtual tray
        {kCmdEject, true, false, true},
        {kCmdImportDatabase, true, false, false},  // no old database
        {4242, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.bound ? " bound" : "") + (c.virtualTray ? " virtual tray" : ""));
        CommandTable table([&](CommandNeed need) {
            return need == CommandNeed::VirtualTray ? c.virtualTray : need == CommandNeed::Eject && !c.virtualTray;
        });
        int runs = 0;
        if (c.bound) table.bind(c.id, [&] { ++runs; });
        EXPECT_EQ(table.available(c.id), c.available);
        EXPECT_EQ(table.run(c.id), c.available);
        EXPECT_EQ(runs, c.available ? 1 : 0);
    }
}

}  // namespace
}  // namespace karvo
