/*
 * Opens the real lyrics, timing and syllable windows over a faked host and disc and works them
 * with key presses, mouse clicks and menu commands. What a window did is read back from its
 * controls, from the songs the host holds and from the host's list of calls. The windows are made
 * with new and delete themselves once closed, so the tests that close one watch it through a
 * QPointer and send the deferred deletes before they look.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "cd/cd_driver.h"
#include "lyrics/editor_fakes.h"
#include "lyrics/lyric_text.h"
#include "lyrics/ui/editor_dialogs.h"
#include "lyrics/ui/lyrics_window.h"
#include "platform/ui/help_viewer.h"

namespace karvo {
namespace {

using test::EditorHost;
using test::PlayingDisc;
using test::timesOf;

// Members are destroyed in reverse order, so main, the parent of the windows under test, goes
// first and takes a leftover window with it while the host and disc it refers to still exist.
struct Owner {
    EditorHost host;
    PlayingDisc disc;
    QWidget main;
};

TEST(LyricsWindowUi, PlacementsOfTheEightControls) {
    // In a client area 400 wide the editor covers columns -1 to 400, one past the area on either
    // side.
    const std::vector<LyricsPlacement> want = {
        {kLyricsEditor, QRect(-1, -1, 402, 230)},  {kLyricsPrevPart, QRect(10, 270, 20, 20)},
        {kLyricsNextPart, QRect(35, 270, 20, 20)}, {kLyricsPartNumber, QRect(20, 250, 30, 20)},
        {kLyricsDuetBox, QRect(5, 230, 55, 65)},   {kLyricsStepBack, QRect(135, 255, 64, 40)},
        {kLyricsPause, QRect(203, 255, 64, 40)},   {kLyricsSave, QRect(331, 255, 64, 40)},
    };
    const auto got = lyricsWindowPlacements(400, 300);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].control, want[i].control) << i;
        EXPECT_EQ(got[i].rect, want[i].rect) << "control " << want[i].control;
    }

    Owner o;
    auto* w = new LyricsWindow(1, o.host, *o.disc.cd, &o.main);
    for (QSize size : {QSize(558, 420), QSize(700, 500), QSize(300, 200)}) {
        w->resize(size);
        QApplication::processEvents();
        // The controls are placed within the central widget, which the menu bar makes lower than
        // the window, so its size is the one to use.
        const QSize client = w->centralWidget()->size();
        for (const auto& [id, rect] : lyricsWindowPlacements(client.width(), client.height()))
            EXPECT_EQ(w->control(id)->geometry(), rect) << "control " << id << " at " << size.width();
    }
    delete w;
}

TEST(LyricsWindowUi, WindowMenuAndHelp) {
    Owner o;
    textToPart(o.host.current, 1, "hel^lo world\nbye");
    QPointer<LyricsWindow> w = new LyricsWindow(2, o.host, *o.disc.cd, &o.main);
    EXPECT_EQ(w->objectName(), "Lyrics Window");
    EXPECT_EQ(w->windowTitle(), "Track 2");
    EXPECT_EQ(w->size(), QSize(558, 420));
    EXPECT_EQ(w->minimumSize(), QSize(300, 200));
    EXPECT_EQ(w->editor()->toPlainText(), "hel^lo world\nbye");
    EXPECT_EQ(w->focusWidget(), w->editor());

    struct Command {
        int id;
        const char* text;
        const char* keys;
    };
    const Command commands[] = {
        {kEditUndo, "&Undo", "Alt+Backspace"}, {kEditCut, "&Cut", "Shift+Del"},
        {kEditCopy, "C&opy", "Ctrl+Ins"},      {kEditPaste, "&Paste", "Shift+Ins"},
        {kEditDelete, "&Delete", "Del"},       {kEditClearAll, "C&lear All", "Ctrl+Del"},
    };
    ASSERT_EQ(w->menuBar()->actions().size(), 1);
    EXPECT_EQ(w->menuBar()->actions()[0]->text(), "&Edit");
    for (const auto& c : commands) {
        QAction* a = w->command(c.id);
        ASSERT_NE(a, nullptr) << c.id;
        EXPECT_EQ(a->text(), c.text) << c.id;
        EXPECT_EQ(a->shortcut().toString(), c.keys) << c.id;
    }

    // Undo has to bring the text back, so Clear All must be an edit of the document:
    // QPlainTextEdit drops its undo history when the text is replaced with setPlainText().
    w->command(kEditClearAll)->trigger();
    EXPECT_EQ(w->editor()->toPlainText(), "");
    w->command(kEditUndo)->trigger();
    EXPECT_EQ(w->editor()->toPlainText(), "hel^lo world\nbye");

    w->activateWindow();
    // setFocus() gives the editor the keyboard only once its window is active, so the test waits
    // before pressing F1.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->editor()->setFocus();
    QTest::keyClick(w->editor(), Qt::Key_F1);
    ASSERT_NE(HelpViewer::current(), nullptr);
    EXPECT_EQ(HelpViewer::current()->page(), helpPageUrl(kHelpLyricsWindow));

    // Clear All counts as typing: saving leaves the part absent. The window closes.
    w->command(kEditClearAll)->trigger();
    QTest::mouseClick(static_cast<QPushButton*>(w->control(kLyricsSave)), Qt::LeftButton);
    QApplication::processEvents();
    // No exec() loop runs here, and processEvents() leaves a deleteLater() waiting, so the
    // DeferredDelete events are sent by name. Without this, w would still be set below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(o.host.file.part(1).has_value());
    EXPECT_FALSE(o.host.secondaryOpen);
    EXPECT_TRUE(w.isNull());
    // The help page opened with F1 goes away with the window.
    EXPECT_EQ(HelpViewer::current(), nullptr);
}

TEST(TimingDialogUi, SpaceOnHitMeTapsWhenThePressArrives) {
    Owner o;
    textToPart(o.host.current, 1, "one two");
    QPointer<TimingDialog> d = new TimingDialog(2, o.host, *o.disc.cd, &o.main);
    auto* hitMe = d->control<QPushButton>(kTimingHitMe);
    EXPECT_EQ(d->objectName(), "KARVO_4");
    EXPECT_EQ(d->windowTitle(), "Track 2");
    QTest::mouseClick(d->control<QPushButton>(kTimingStart), Qt::LeftButton);
    EXPECT_EQ(d->focusWidget(), hitMe);
    EXPECT_EQ(d->itemText(kTimingUpcoming), "one two");

    o.disc.advanceMs(1234);
    // Read just before the press, this is the time the tap must store. A QPushButton reports a
    // click only when Space comes up, which would give a time 300 ms late.
    const int32_t atPress = o.disc.cd->cdGetMilliseconds();
    QTest::keyPress(hitMe, Qt::Key_Space);
    o.disc.advanceMs(300);  // the key comes up later
    QTest::keyRelease(hitMe, Qt::Key_Space);
    // The second time staying 0 shows that the release adds no tap of its own.
    EXPECT_EQ(timesOf(o.host.current, 1), (std::vector<int32_t>{atPress, 0}));
    EXPECT_EQ(d->itemText(kTimingTapped), "one ");

    QTest::mouseClick(d->control<QPushButton>(kTimingKeep), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(o.host.calls, (std::vector<std::string>{"SaveSong 2", "RefreshLyrics", "closed"}));
}

TEST(SyllableDialogUi, KindButtonsAndCloseBox) {
    Owner o;
    // 7 is none of the three kinds, so no kind button may be checked for it.
    appendSyllable(o.host.current, 1, "odd", static_cast<SyllableKind>(7), 1000);
    appendSyllable(o.host.current, 1, "two", SyllableKind::EndWord, 2000);
    o.host.table.track(1).partCount = 1;
    // Copied after both syllables are in, because closing the dialog brings the song back from
    // this copy.
    o.host.file = o.host.current;
    QPointer<SyllableDialog> d = new SyllableDialog(1, o.host, *o.disc.cd, &o.main);
    EXPECT_EQ(d->objectName(), "KARVO_5");
    EXPECT_EQ(d->itemText(kSyllableTime), "1000");
    EXPECT_EQ(d->itemText(kSyllableText), "odd");
    for (int id : {kSyllableKindSyllable, kSyllableKindEndWord, kSyllableKindEndLine})
        EXPECT_FALSE(d->isChecked(id)) << id;
    EXPECT_EQ(d->control<QLineEdit>(kSyllableText)->maxLength(), 19);

    // Clicked near its left edge: Qt's radio and check buttons take clicks only on their indicator
    // and label, so the centre of a wide one can miss.
    QTest::mouseClick(d->control<QAbstractButton>(kSyllableKindEndLine), Qt::LeftButton, {}, QPoint(6, 5));
    QTest::mouseClick(d->control<QPushButton>(kSyllableNext), Qt::LeftButton);
    // Next stores the chosen kind in the current song and then shows the second syllable, whose
    // kind is EndWord.
    EXPECT_EQ(o.host.current.part(1)->items[0].kind, SyllableKind::EndLine);
    EXPECT_TRUE(d->isChecked(kSyllableKindEndWord));
    EXPECT_FALSE(d->isChecked(kSyllableKindEndLine));

    d->close();  // the close box
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(o.host.calls, (std::vector<std::string>{"ResumeAt", "ReloadSong", "closed"}));
    EXPECT_EQ(static_cast<int>(o.host.current.part(1)->items[0].kind), 7);  // reloaded
}

}  // namespace
}  // namespace karvo
