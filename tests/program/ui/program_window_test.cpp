/*
 * Runs the real program window against a real player core on a synthetic disc, pressing its
 * buttons, lists and keys and checking both what it shows and what the player receives. Edits stay
 * in the window's own model until Done sends them through the link, while other ways out leave the
 * player's program as it was. A closed window is destroyed only when its deferred delete is
 * delivered, and its last message and the closed callback are checked after that. The tests
 * therefore flush those events before they look at the end state.
 */
#include "program/ui/program_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/ui/help_viewer.h"
#include "player/player_fixture.h"
#include "program/program_model.h"

namespace karvo::test {
namespace {

// Answers the input dialogs from a script (cancel once it runs out) and counts beeps.
class FitAnswers final : public Prompts {
public:
    std::deque<std::optional<std::string>> inputs;
    std::vector<std::string> captions;  // of every input dialog shown
    // Stays at 0 for clicks that merely have nothing to do; the overfull draft is what raises it.
    int beeps = 0;

    void beep() override { ++beeps; }
    MessageResult messageBox(std::string_view, std::string_view, MessageIcon, MessageButtons) override {
        // The failure does not end the test, so a result must still be returned to the window.
        ADD_FAILURE() << "the program window shows no message box";
        return MessageResult::Ok;
    }
    // The caption is noted before the script is consulted, so a dialog that ends in a cancel is
    // listed too.
    std::optional<std::string> inputText(std::string_view caption, std::string_view, std::string_view) override {
        captions.emplace_back(caption);
        if (inputs.empty()) return std::nullopt;
        auto answer = inputs.front();
        inputs.pop_front();
        return answer;
    }
    std::optional<std::string> openFile(std::string_view, std::string_view) override { return std::nullopt; }
};

// Without a running event loop deleteLater() has no effect by itself. Naming the event type makes
// Qt deliver the pending deletes here, so the windows are gone when this returns.
void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// A player over a synthetic disc of four tracks (40, 25, 30 and 20 s) with its
// program `prgList`, and a program window over it that logs every message.
struct Rig {
    // The order matters: the disc is loaded and ticked first, then its names and program are
    // filled in, then the mode button is pressed, and only then is the window built over that
    // state. Both link callbacks capture this, so a Rig must stay where it was built.
    explicit Rig(const std::string& prgList = "", QWidget* owner = nullptr) : f({40, 25, 30, 20}) {
        f.setUp();
        f.tick();
        const char* names[] = {"One", "Two", "Three", "Four"};
        // Tracks on the disc count from 1, the names array from 0.
        for (int t = 1; t <= 4; ++t) copyBounded(f.core->disc().track(t).name, names[t - 1]);
        copyBounded(f.core->disc().prgList, prgList);
        f.core->modeButton(ModeThird::Left);  // what the mode button does before it opens the window
        // Each message is noted and then passed on to the core, so a test sees both the numbers
        // sent and their real effect on the player.
        ProgramLink link{[this](int32_t number, const MessageArgs& args) {
                             sent.push_back(number);
                             return f.core->message(number, args);
                         },
                         [this] {
                             // Counts the calls, so a test can tell one closing from two, and
                             // clears the core's flag so that it no longer sees an open window.
                             ++closedCalls;
                             f.core->setSecondaryWindowOpen(false);
                         }};
        window = new ProgramWindow(std::move(link), &prompts, owner);
        window->show();
        // Forgets whatever was sent while the window opened; from here on sent holds only what the
        // test's own actions cause.
        sent.clear();
    }
    ~Rig() {
        // The window goes first, while the core and the prompts it uses still exist. If it is
        // already gone the pointer is null and the delete does nothing.
        delete window.data();
        HelpViewer::quit();
    }

    // The casts are not checked, so id must belong to a control of the type asked for.
    QListWidget& list(int id) const { return *qobject_cast<QListWidget*>(window->control(id)); }
    QPushButton& button(int id) const { return *qobject_cast<QPushButton*>(window->control(id)); }
    QString text(int id) const { return qobject_cast<QLabel*>(window->control(id))->text(); }
    std::vector<std::string> rows(int id) const {
        std::vector<std::string> out;
        for (int i = 0; i < list(id).count(); ++i) out.push_back(list(id).item(i)->text().toStdString());
        return out;
    }
    // The item's rectangle is in viewport coordinates, so the mouse events go to the viewport and
    // not to the list itself. The row must exist and be visible. A failed assertion leaves only
    // this helper, and the calling test runs on.
    void doubleClick(int id, int row) {
        QListWidget& l = list(id);
        l.doItemsLayout();  // a list lays its rows out late
        const QRect rect = l.visualItemRect(l.item(row));
        ASSERT_FALSE(rect.isEmpty()) << "row " << row << " of list " << id;
        // As from a mouse: the second press arrives as the double click.
        QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(l.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(l.viewport(), Qt::LeftButton, {}, rect.center());
    }

    PlayerFixture f;
    FitAnswers prompts;
    // Becomes null by itself when the window is destroyed, by whatever route, which is how the
    // tests notice the end of its life.
    QPointer<ProgramWindow> window;
    // The message numbers in the order they were sent, without their arguments.
    std::vector<int32_t> sent;
    int closedCalls = 0;
};

TEST(ProgramWindow, ShowsTheDiscAndThePlayersProgram) {
    // Track 3 stands before track 1, so the right list must follow the program's order and not the
    // disc's. Its total is 30 + 40 = 70 s, and track 4 on side 2 does not count.
    Rig r("0301SI04SI");
    ProgramWindow& w = *r.window;
    EXPECT_EQ(w.objectName(), "Program Window");
    EXPECT_EQ(w.windowTitle(), "Custom Playlist");
    EXPECT_EQ(w.size(), QSize(558, 420));
    EXPECT_EQ(w.minimumSize(), QSize(300, 300));
    // Integer centres of even sizes round, hence the small tolerance in place of an exact match.
    const QPoint off = w.geometry().center() - w.screen()->geometry().center();
    EXPECT_LE(off.manhattanLength(), 2) << "centred on the screen";
    // Between the lists, below "<< Remove": the window's own background.
    EXPECT_EQ(w.grab().toImage().pixelColor(279, 300), QColor(Qt::white));

    EXPECT_EQ(r.rows(ProgramWindow::kLeftList), (std::vector<std::string>{"1 - One  [0:40]", "2 - Two  [0:25]",
                                                                          "3 - Three  [0:30]", "4 - Four  [0:20]"}));
    EXPECT_EQ(r.rows(ProgramWindow::kRightList), (std::vector<std::string>{"3 - Three  [0:30]", "1 - One  [0:40]"}));
    EXPECT_EQ(r.text(ProgramWindow::kTotalLabel), "Total Playing Time:");
    EXPECT_EQ(r.text(ProgramWindow::kTotalValue), "1:10");
    EXPECT_EQ(r.text(ProgramWindow::kSideLabel), "1");
    EXPECT_FALSE(w.control(ProgramWindow::kFillText)->isVisible()) << "no fit made yet";
    const std::pair<int, const char*> buttons[] = {
        {ProgramWindow::kAdd, "Add >>"}, {ProgramWindow::kRemove, "<< Remove"},
        {ProgramWindow::kDone, "Done"},  {ProgramWindow::kFit, "Fit To Time"},
        {ProgramWindow::kNextSide, ">"}, {ProgramWindow::kPreviousSide, "<"}};
    for (auto [id, caption] : buttons) EXPECT_EQ(r.button(id).text(), caption) << "button " << id;
    EXPECT_TRUE(r.sent.empty()) << "showing sends nothing more";
}

TEST(ProgramWindow, LayoutFollowsTheClientSize) {
    struct Case {
        QSize client;
        std::vector<std::pair<int, QRect>> rects;
    };
    using W = ProgramWindow;
    // Everything hangs on W/2. At 558 that is 279: the right list starts 50 further on at 329, the
    // left list is 279 - 55 = 224 wide, and the middle buttons start at 279 - 42 = 237. The lists
    // end 5 above the bottom edge, so 420 - 150 - 5 = 265 high. At 301 the half is 150 and both
    // lists are 95 wide, which leaves the odd pixel at the right edge.
    const Case cases[] = {
        {{558, 420},
         {{W::kLeftList, {5, 150, 224, 265}},
          {W::kRightList, {329, 150, 224, 265}},
          {W::kAdd, {237, 155, 84, 30}},
          {W::kRemove, {237, 190, 84, 30}},
          {W::kDone, {5, 5, 50, 30}},
          {W::kTotalLabel, {329, 100, 200, 20}},
          {W::kTotalValue, {334, 120, 200, 20}},
          {W::kFit, {329, 10, 100, 30}},
          {W::kPreviousSide, {329, 55, 30, 30}},
          {W::kSideLabel, {359, 60, 30, 30}},
          {W::kNextSide, {389, 55, 30, 30}}}},
        {{301, 300},  // odd width: W/2 is 150
         {{W::kLeftList, {5, 150, 95, 145}},
          {W::kRightList, {200, 150, 95, 145}},
          {W::kAdd, {108, 155, 84, 30}},
          {W::kRemove, {108, 190, 84, 30}},
          {W::kDone, {5, 5, 50, 30}},
          {W::kTotalLabel, {200, 100, 200, 20}},
          {W::kTotalValue, {205, 120, 200, 20}},
          {W::kFit, {200, 10, 100, 30}},
          {W::kPreviousSide, {200, 55, 30, 30}},
          {W::kSideLabel, {230, 60, 30, 30}},
          {W::kNextSide, {260, 55, 30, 30}}}},
    };
    // One window goes through both sizes, so the second case also shows that nothing is left over
    // from the first layout.
    Rig r;
    for (const Case& c : cases) {
        r.window->resize(c.client);
        for (const auto& [id, rect] : c.rects)
            EXPECT_EQ(r.window->control(id)->geometry(), rect)
                << "control " << id << " at " << c.client.width() << " x " << c.client.height();
    }
    // A request below the minimum is raised to it in both directions.
    r.window->resize(200, 100);
    EXPECT_EQ(r.window->size(), QSize(300, 300)) << "the smallest size";
}

struct Action {
    char kind;  // 'a' select left row and "Add >>", 'A' double click left, 'r' select right row and
                // "<< Remove", 'R' double click right, 'n' "Add >>" and 'x' "<< Remove" without a selection,
                // '>' and '<' the side buttons
    int row = 0;
};

TEST(ProgramWindow, ButtonsAndDoubleClicksEditTheDraft) {
    struct Case {
        const char* what;
        const char* prgList;
        std::vector<Action> actions;
        const char* draft;
        const char* side;
        std::vector<int> tracks;  // of the right list's rows
        const char* total;
    };
    // In the first case left rows 2 and 0 add tracks 3 and 1, giving 0301SI and 30 + 40 = 70 s.
    // Where side 2 loses its only track, the old side 3 takes its place: the label stays at 2 and
    // the total becomes 30 + 20 = 50 s.
    const Case cases[] = {
        {"add by button and by double click", "", {{'a', 2}, {'A', 0}}, "0301SI", "1", {3, 1}, "1:10"},
        {"add on side 2", "0102SI", {{'>'}, {'A', 3}}, "0102SI04SI", "2", {4}, "0:20"},
        {"remove by button", "01SI0203SI", {{'r', 0}}, "0203SI", "1", {2, 3}, "0:55"},
        {"remove the only track of side 2", "0102SI04SI0304SI", {{'>'}, {'R', 0}}, "0102SI0304SI", "2", {3, 4}, "0:50"},
        {"nothing selected", "0102SI", {{'n'}, {'x'}}, "0102SI", "1", {1, 2}, "1:05"},
        {"> stops at an empty side", "0102SI", {{'>'}, {'>'}}, "0102SI", "2", {}, "0:00"},
        {"< stops at side 1", "0102SI03SI", {{'>'}, {'<'}, {'<'}}, "0102SI03SI", "1", {1, 2}, "1:05"},
    };
    for (const Case& c : cases) {
        // A new player and window for each case, so no draft or program carries over.
        Rig r(c.prgList);
        for (const Action& a : c.actions) {
            switch (a.kind) {
                case 'a':
                    r.list(ProgramWindow::kLeftList).setCurrentRow(a.row);
                    r.button(ProgramWindow::kAdd).click();
                    break;
                case 'A':
                    r.doubleClick(ProgramWindow::kLeftList, a.row);
                    break;
                case 'r':
                    r.list(ProgramWindow::kRightList).setCurrentRow(a.row);
                    r.button(ProgramWindow::kRemove).click();
                    break;
                case 'R':
                    r.doubleClick(ProgramWindow::kRightList, a.row);
                    break;
                case 'n':
                    // Only the selection is cleared, and that alone must be enough to make the
                    // button do nothing.
                    r.list(ProgramWindow::kLeftList).clearSelection();
                    r.button(ProgramWindow::kAdd).click();
                    break;
                case 'x':
                    r.list(ProgramWindow::kRightList).clearSelection();
                    r.button(ProgramWindow::kRemove).click();
                    break;
                case '>':
                    r.button(ProgramWindow::kNextSide).click();
                    break;
                case '<':
                    r.button(ProgramWindow::kPreviousSide).click();
                    break;
            }
        }
        std::vector<int> tracks;
        for (const auto& row : r.window->model().rightRows()) tracks.push_back(row.track);
        // The texts come from the model and are compared with the list widget below, so a model
        // that changed without the list being refilled fails here.
        std::vector<std::string> rowTexts;
        for (const auto& row : r.window->model().rightRows()) rowTexts.push_back(row.text);
        EXPECT_EQ(r.window->model().draft(), c.draft) << c.what;
        EXPECT_EQ(r.text(ProgramWindow::kSideLabel).toStdString(), c.side) << c.what;
        EXPECT_EQ(tracks, c.tracks) << c.what;
        EXPECT_EQ(r.rows(ProgramWindow::kRightList), rowTexts) << c.what << ": the list shows the model's rows";
        EXPECT_EQ(r.text(ProgramWindow::kTotalValue).toStdString(), c.total) << c.what;
        // Having no selection, or no further side to go to, is silent.
        EXPECT_EQ(r.prompts.beeps, 0) << c.what;
        EXPECT_EQ(r.f.core->disc().prgList, std::string(c.prgList))
            << c.what << ": the player's program waits for Done";
        EXPECT_TRUE(r.sent.empty()) << c.what << ": edits send no message";
    }
}

TEST(ProgramWindow, AnAddThatWouldOverfillTheDraftBeepsAndChangesNothing) {
    std::string prgList;
    for (int i = 0; i < 497; ++i) prgList += "01";
    prgList += "SI";  // 996 characters: room for one more track
    Rig r(prgList);
    r.list(ProgramWindow::kLeftList).setCurrentRow(1);
    r.button(ProgramWindow::kAdd).click();
    EXPECT_EQ(r.window->model().draft().size(), 998u);
    EXPECT_EQ(r.prompts.beeps, 0);
    // The left row is still selected after the first add, so this click tries track 2 again. It
    // would need 1000 characters where 998 is the limit. With no selection there would be no beep,
    // so the beep also shows that an add was tried.
    r.button(ProgramWindow::kAdd).click();
    EXPECT_EQ(r.prompts.beeps, 1);
    EXPECT_EQ(r.window->model().draft().size(), 998u);
    // The 497 tracks of the program and the one that fitted.
    EXPECT_EQ(r.list(ProgramWindow::kRightList).count(), 498);
}

TEST(ProgramWindow, DoneHandsTheDraftToThePlayerThenSwitchesItToTheProgram) {
    Rig r("0102SI");
    r.list(ProgramWindow::kLeftList).setCurrentRow(3);
    r.button(ProgramWindow::kAdd).click();  // 010204SI
    r.button(ProgramWindow::kDone).click();
    // At the click only these two have gone out, with the draft ahead of the switch so that the
    // player builds its order from the new list. The third message waits for the window's
    // destruction and appears after the flush below.
    EXPECT_EQ(r.sent, (std::vector<int32_t>{5004, 5005}));
    EXPECT_FALSE(r.window->isVisible());
    deleteClosedWindows();
    EXPECT_TRUE(r.window.isNull());
    EXPECT_EQ(r.sent, (std::vector<int32_t>{5004, 5005, 5006}));
    EXPECT_EQ(r.closedCalls, 1);

    const PlayerCore& core = *r.f.core;
    EXPECT_EQ(std::string(core.disc().prgList), "010204SI");
    EXPECT_TRUE(core.disc().program);
    EXPECT_EQ(std::vector<int>(core.order().tracks().begin(), core.order().tracks().end()), (std::vector<int>{1, 2, 4}))
        << "the order was built from the new program";
    EXPECT_EQ(core.modeState(), ModeState::Program) << "5006 leaves the programmed mode alone";
    EXPECT_FALSE(core.secondaryWindowOpen());
}

// The cases differ in how the window ends, yet each must send 5006 once, call back once and leave
// the player's program untouched. The mode the player falls back to depends on its shuffle flag.
TEST(ProgramWindow, EveryOtherWayOutDropsTheDraftAndResetsTheModeButton) {
    enum class Way { CloseBox, Escape, OwnerGoes };
    struct Case {
        const char* what;
        Way way;
        bool shuffled;  // the disc was in shuffle mode before the mode button was pressed
        ModeState mode;
    };
    const Case cases[] = {
        {"close box", Way::CloseBox, false, ModeState::Normal},
        {"Escape", Way::Escape, false, ModeState::Normal},
        {"Escape in shuffle mode", Way::Escape, true, ModeState::Shuffle},
        {"the owner goes", Way::OwnerGoes, false, ModeState::Normal},
    };
    for (const Case& c : cases) {
        // A plain parent for the window. Deleting it takes the window along, and the Rig's own
        // pointer then becomes null, so nothing is deleted twice.
        auto* owner = new QWidget;
        Rig r("0102SI", owner);
        // Set directly on the disc after the mode button was pressed. The state still reads
        // Program, as asserted below, and turns to Shuffle only once the window has gone.
        if (c.shuffled) r.f.core->disc().shuffle = true;
        ASSERT_TRUE(r.f.core->secondaryWindowOpen());
        ASSERT_EQ(r.f.core->modeState(), ModeState::Program);
        // Makes the draft 010203SI, so there is an edit to lose; otherwise the unchanged program
        // at the end would prove nothing.
        r.list(ProgramWindow::kLeftList).setCurrentRow(2);
        r.button(ProgramWindow::kAdd).click();
        switch (c.way) {
            case Way::CloseBox:
                r.window->close();
                break;
            case Way::Escape:
                // The key goes to a list and not to the window, so Escape must work while a
                // control has the focus.
                QTest::keyClick(r.window->control(ProgramWindow::kLeftList), Qt::Key_Escape);
                break;
            // Nothing to do yet, as the deletion below is the event under test.
            case Way::OwnerGoes:
                break;
        }
        // In the other cases the window has already been closed when its parent goes, and that
        // second ending must not send 5006 or call back again.
        delete owner;
        deleteClosedWindows();
        EXPECT_TRUE(r.window.isNull()) << c.what;
        EXPECT_EQ(r.sent, std::vector<int32_t>{5006}) << c.what;
        EXPECT_EQ(r.closedCalls, 1) << c.what;
        EXPECT_EQ(std::string(r.f.core->disc().prgList), "0102SI") << c.what;
        EXPECT_EQ(r.f.core->modeState(), c.mode) << c.what;
        EXPECT_FALSE(r.f.core->secondaryWindowOpen()) << c.what;
    }
}

TEST(ProgramWindow, FitToTimeFillsTheSidesAndShowsHowFullTheyAre) {
    Rig r("04SI");
    // The minutes question is asked twice, because abc is refused, and then the sides question
    // once, which gives the three captions below.
    r.prompts.inputs = {"abc", "1", "2"};  // a bad answer asks again
    r.button(ProgramWindow::kFit).click();
    EXPECT_EQ(r.prompts.captions, (std::vector<std::string>{"Playlist Length", "Playlist Length", "Number Of Sides"}));
    // The fit replaces the old draft 04SI. Side 1 is filled exactly by 40 + 20 s, and tracks 2 and
    // 3 are left for side 2.
    EXPECT_EQ(r.window->model().draft(), "0104SI0203SI");
    EXPECT_EQ(r.rows(ProgramWindow::kRightList), (std::vector<std::string>{"1 - One  [0:40]", "4 - Four  [0:20]"}));
    EXPECT_EQ(r.text(ProgramWindow::kSideLabel), "1");
    EXPECT_EQ(r.text(ProgramWindow::kTotalValue), "1:00");
    QWidget& fill = *r.window->control(ProgramWindow::kFillText);
    EXPECT_TRUE(fill.isVisible());
    EXPECT_EQ(r.text(ProgramWindow::kFillText), "1:00 of 1:00");
    const QRect list = r.window->control(ProgramWindow::kRightList)->geometry();
    // QRect's bottom() is the last row inside the rectangle, so the next free row is one below it.
    EXPECT_EQ(fill.geometry(), QRect(list.left(), list.bottom() + 1, list.width(), 20)) << "under the right list";
    // At a height of 420 the text's last row is 414, which keeps the margin of 5. The right list
    // gives up 20 rows for it and now ends at 394.
    EXPECT_EQ(fill.geometry().bottom(), r.window->height() - 6);

    r.button(ProgramWindow::kNextSide).click();
    // Tracks 2 and 3 take 25 + 30 = 55 s. The fill text follows the side shown, while the limit
    // stays that of the fit.
    EXPECT_EQ(r.text(ProgramWindow::kFillText), "0:55 of 1:00");
    EXPECT_TRUE(r.sent.empty()) << "the fit reaches the player only through Done";
    EXPECT_EQ(std::string(r.f.core->disc().prgList), "04SI");

    // A valid first answer alone must change nothing. The label still at 2 shows this too, since a
    // fit that was applied would have gone back to side 1.
    r.prompts.inputs = {"45", std::nullopt};  // cancelled at the second question
    r.button(ProgramWindow::kFit).click();
    EXPECT_EQ(r.window->model().draft(), "0104SI0203SI");
    EXPECT_EQ(r.text(ProgramWindow::kSideLabel), "2");

    r.button(ProgramWindow::kDone).click();
    // The program string changes only now, after it was seen unchanged following the first fit.
    EXPECT_EQ(std::string(r.f.core->disc().prgList), "0104SI0203SI");
}

TEST(ProgramWindow, F1OpensItsHelpPageWhichClosesWithTheWindow) {
    Rig r;
    // The key is pressed in a list and on a button, and both must open the window's one page
    // whichever control has the focus.
    for (int id : {ProgramWindow::kLeftList, ProgramWindow::kDone}) {
        // Closes the viewer from the round before, so that a viewer found below was opened by this
        // key press.
        HelpViewer::quit();
        QTest::keyClick(r.window->control(id), Qt::Key_F1);
        ASSERT_NE(HelpViewer::current(), nullptr) << "focus on control " << id;
        EXPECT_EQ(HelpViewer::current()->page(), helpPageUrl(kHelpProgramWindow));
    }
    r.window->close();
    deleteClosedWindows();
    // Checked before the Rig's destructor, which closes the viewer as well and would hide a page
    // that stayed open.
    EXPECT_EQ(HelpViewer::current(), nullptr);
}

TEST(ProgramWindow, OpeningRaisesTheOpenWindowInsteadOfASecond) {
    PlayerFixture f({40, 25});
    f.setUp();
    f.tick();
    FitAnswers prompts;
    f.core->modeButton(ModeThird::Left);
    // Held in a QPointer because the window deletes itself after closing, and the test checks for
    // that below.
    QPointer<ProgramWindow> first = openProgramWindow(*f.core, nullptr, &prompts);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->model().leftRows().size(), 2u);
    // The mode button is pressed again as a user would with the window still open; the second call
    // must then hand back the same window.
    f.core->modeButton(ModeThird::Left);
    EXPECT_EQ(openProgramWindow(*f.core, nullptr, &prompts), first.data());

    first->close();
    deleteClosedWindows();
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(f.core->secondaryWindowOpen());
    EXPECT_EQ(f.core->modeState(), ModeState::Normal);
    // After the first has gone, a further call must build a new window and not return a stale
    // pointer.
    QPointer<ProgramWindow> again = openProgramWindow(*f.core, nullptr, &prompts);
    ASSERT_TRUE(again);
    // This window has no owner and was not closed, so the test deletes it while the core and the
    // prompts still exist.
    delete again.data();
}

}  // namespace
}  // namespace karvo::test
