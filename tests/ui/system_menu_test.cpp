/*
 * Checks the menu in two stages: how fillMenu() turns a list of MenuItem into a QMenu, and how
 * SystemMenu opens it on a window and reports the chosen command. For the first, describe()
 * flattens a menu into one string, so a single comparison covers order, ids, marks and nesting.
 * For the second, chooseAfter() opens the menu by a key or mouse event and collects what the
 * chosen signal carries. Those tests each build a MenuWindow, which is shown and active before any
 * event is sent.
 */
#include "platform/ui/system_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "resources/menus.h"

namespace karvo {
namespace {

// The menu as text, one entry per action: "-" for a separator, "[x]" for a
// check mark, "(grey)" for a greyed item, sub-menus in braces.
std::string describe(const QMenu& menu) {
    std::string out;
    for (QAction* a : menu.actions()) {
        if (!out.empty()) out += " | ";
        if (a->isSeparator()) {
            out += "-";
            continue;
        }
        out += a->text().toStdString();
        // A sub-menu is written as its title and its entries, by recursion, and without a number
        // because it is not a command.
        if (a->menu()) {
            out += " {" + describe(*a->menu()) + "}";
            continue;
        }
        // The command id travels in the action's data. Marks follow it in a fixed order, as in
        // "Import Database 1035 (grey)", and the expected strings depend on that order.
        out += " " + std::to_string(a->data().toInt());
        if (a->isChecked()) out += " [x]";
        if (!a->isEnabled()) out += " (grey)";
    }
    return out;
}

TEST(SystemMenu, PlayerMenuKeepsItsOrderIdsAndMarks) {
    struct Case {
        bool importAvailable, reshuffle, autoplay;
        const char* want;
    };
    // Each flag touches one entry: a missing import greys 1035, reshuffle checks 1014 and autoplay
    // checks 1026. The rest of the text must be the same in both rows.
    const Case cases[] = {
        {false, false, true,
         "Import Database 1035 (grey) | Housekeeping 1034 | Configure {Colors 1004 | Fonts 1012 | "
         "Reshuffle at end of playlist 1014 | Autoplay unrecognized CDs 1026 [x] | Skip Detection Setup 1027 | "
         "Define Mixer 1999} | Song Exchange {Import All 1050 | Export All 1051} | Lyrics {Import Lyrics... 1052 | "
         "Export Lyrics... 1053 | Find Lyrics Online 1054 | Lyrics Delay... 1055} | Stage Display 1070 | - | About 6000"},
        {true, true, false,
         "Import Database 1035 | Housekeeping 1034 | Configure {Colors 1004 | Fonts 1012 | "
         "Reshuffle at end of playlist 1014 [x] | Autoplay unrecognized CDs 1026 | Skip Detection Setup 1027 | "
         "Define Mixer 1999} | Song Exchange {Import All 1050 | Export All 1051} | Lyrics {Import Lyrics... 1052 | "
         "Export Lyrics... 1053 | Find Lyrics Online 1054 | Lyrics Delay... 1055} | Stage Display 1070 | - | About 6000"},
    };
    for (const auto& c : cases) {
        QMenu menu;
        fillMenu(menu, playerSystemMenu(c.importAvailable, c.reshuffle, c.autoplay));
        EXPECT_EQ(describe(menu), c.want)
            << "import " << c.importAvailable << " reshuffle " << c.reshuffle << " autoplay " << c.autoplay;
    }
}

// Separators at the start and end of a menu are dropped and a run of them becomes one, in
// sub-menus as well. Here the first line goes, the two after "Seven" become one, the two at the
// end go, and "Sub" keeps only "Nine".
TEST(SystemMenu, SeparatorsLeftByMissingItemsCollapse) {
    // What remains of a window menu once the window manager's entries are gone.
    std::vector<MenuItem> items{
        MenuItem::line(),
        MenuItem::command(7, "Seven"),
        MenuItem::line(),
        MenuItem::line(),
        MenuItem::popup("Sub", {MenuItem::line(), MenuItem::command(9, "Nine"), MenuItem::line()}),
        MenuItem::line(),
        MenuItem::line(),
    };
    QMenu menu;
    fillMenu(menu, items);
    EXPECT_EQ(describe(menu), "Seven 7 | - | Sub {Nine 9}");
}

TEST(SystemMenu, ChecksAndGreysChangeInPlace) {
    QWidget window;
    // With all three flags false, the reshuffle entry starts unchecked and the import entry
    // greyed, so both calls below have something to change.
    SystemMenu menu(&window, playerSystemMenu(false, false, false));
    menu.setChecked(kCmdReshuffleAtEnd, true);
    menu.setGreyed(kCmdImportDatabase, false);
    EXPECT_TRUE(menu.action(kCmdReshuffleAtEnd)->isChecked());
    EXPECT_TRUE(menu.action(kCmdImportDatabase)->isEnabled());
    menu.setChecked(kCmdReshuffleAtEnd, false);
    EXPECT_FALSE(menu.action(kCmdReshuffleAtEnd)->isChecked());
    // An unknown id gives null, so callers must test the result before using it.
    EXPECT_EQ(menu.action(12345), nullptr);
    menu.setChecked(12345, true);  // unknown ids are ignored
}

// Opens the menu by `open`, then picks the command with `id` the way a user
// would, and returns what the menu reported.
std::vector<int> chooseAfter(SystemMenu& menu, int id, const std::function<void()>& open, const char* how) {
    // The spy has to be in place before the menu opens, or an early choice would be missed.
    QSignalSpy spy(&menu, &SystemMenu::chosen);
    bool shown = false;
    // Queued before open(), since opening may itself run an event loop. The command is triggered
    // only if the menu is visible, so a menu that failed to open yields an empty result; close()
    // is needed because trigger() does not hide the menu.
    QTimer::singleShot(0, [&] {
        shown = menu.menu()->isVisible();
        if (QAction* a = menu.action(id); a && shown) a->trigger();
        menu.menu()->close();
    });
    open();
    (void)QTest::qWaitFor([&] { return !spy.isEmpty(); }, 2000);
    QApplication::processEvents();
    EXPECT_TRUE(shown) << "the menu did not open on " << how;
    std::vector<int> out;
    // One entry for each signal. Comparing with a vector of one element therefore also proves that
    // the choice was reported just once.
    for (const auto& args : spy) out.push_back(args[0].toInt());
    return out;
}

// A shown window with its menu; the offscreen platform activates a window
// only when it is shown, so each test opens its own.
struct MenuWindow {
    // Declared before the menu, which takes its address; members are built in this order and
    // destroyed in reverse.
    QWidget window;
    SystemMenu menu{&window, playerSystemMenu(true, false, true)};
    MenuWindow() {
        window.resize(300, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST(SystemMenu, OpensOnAltSpace) {
    MenuWindow w;
    auto altSpace = [&] { QTest::keyClick(&w.window, Qt::Key_Space, Qt::AltModifier); };
    EXPECT_EQ(chooseAfter(w.menu, kCmdAutoplayUnrecognized, altSpace, "Alt+Space"),
              std::vector<int>{kCmdAutoplayUnrecognized});
}

TEST(SystemMenu, OpensOnRightClickOnTheWindowOrAChildWithoutAMenu) {
    MenuWindow w;
    // Returns a function that captures the target by value, because it is called after this one
    // has returned. The event goes straight to the widget, with the same point in local and in
    // global coordinates.
    auto rightClick = [&](QWidget* target) {
        return [target] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(target, &event);
        };
    };
    EXPECT_EQ(chooseAfter(w.menu, kCmdAbout, rightClick(&w.window), "right click"), std::vector<int>{kCmdAbout});
    // Created after the menu was attached to the window, so the right click has to work for
    // children added later. A plain QWidget ignores the context menu event, and Qt then passes it
    // on to the parent.
    auto* child = new QWidget(&w.window);
    child->setGeometry(10, 10, 50, 50);
    // A child added to a window already on screen stays hidden until it is shown itself.
    child->show();
    EXPECT_EQ(chooseAfter(w.menu, kCmdHousekeeping, rightClick(child), "a child"), std::vector<int>{kCmdHousekeeping});
}

}  // namespace
}  // namespace karvo
