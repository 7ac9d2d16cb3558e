/*
 * Works the colour and font dialogs, the tab strip window and the object that ties them to the
 * main window, all on real widgets. Choices are written straight into a SettingsRecord, while
 * requests to the rest of the program leave through a messenger, here replaced by one that records
 * them. The strip takes its time from a manual clock, so a slide gets only as far as the test
 * moves that clock.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "database/settings_record.h"
#include "lyrics/editor_fakes.h"
#include "lyrics/lyrics_host.h"
#include "lyrics/ui/look_dialogs.h"
#include "lyrics/ui/lyric_editors.h"
#include "lyrics/ui/tab_strip_window.h"
#include "platform/clock.h"
#include "platform/ui/help_viewer.h"

namespace karvo {
namespace {

// Stores messages as plain numbers, so the tests pin the values that go out, such as 5010, and not
// just the enumerator names.
struct Sent : LyricsMessenger {
    std::vector<int32_t> messages;
    void send(LyricsMessage m) override { messages.push_back(static_cast<int32_t>(m)); }
};

// A closed dialog waits for its deleteLater(), so call this before testing a QPointer for null or
// looking for dialogs that are left.
void deleteClosed() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

TEST(ColoursDialogUi, BarsChangeTheSettingAtOnceAndOkRepaints) {
    SettingsRecord settings;
    Sent sent;
    QPointer<ColoursDialog> d = new ColoursDialog(settings, sent, nullptr);
    EXPECT_EQ(d->windowTitle(), "Customize Colors");
    EXPECT_EQ(d->stringCount(kColoursList), 3);
    EXPECT_EQ(d->stringAt(kColoursList, 1), "Even Duets");
    EXPECT_EQ(d->currentIndex(kColoursList), 0);
    EXPECT_EQ(d->control<QScrollBar>(kColoursBlue)->value(), 200);

    d->control<QListWidget>(kColoursList)->setCurrentRow(1);  // as a click does
    EXPECT_EQ(d->control<QScrollBar>(kColoursGreen)->value(), 150);
    // Only red changes; green 150 and blue 200 stay as choosing the row loaded them.
    d->control<QScrollBar>(kColoursRed)->setValue(255);
    EXPECT_EQ(settings.evenDuetColor, (Color{255, 150, 200}));

    // The swatch shows the colour being edited.
    QImage swatch(d->control(kColoursSwatch)->size(), QImage::Format_RGB32);
    // render() paints the widget into the image whether or not it is on screen. The centre pixel
    // keeps clear of any border.
    d->control(kColoursSwatch)->render(&swatch);
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(255, 150, 200));

    d->close();  // the close box sends nothing and keeps the change
    deleteClosed();
    EXPECT_TRUE(d.isNull());
    EXPECT_TRUE(sent.messages.empty());
    EXPECT_EQ(settings.evenDuetColor, (Color{255, 150, 200}));

    d = new ColoursDialog(settings, sent, nullptr);
    EXPECT_EQ(d->control<QScrollBar>(kColoursRed)->value(), 150);  // "Odd Duets" again
    QTest::mouseClick(d->control<QPushButton>(1), Qt::LeftButton);
    deleteClosed();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(sent.messages, (std::vector<int32_t>{5010}));
}

TEST(FontDialogUi, FacesInEnumerationOrderNoneSelectedAndEachChoiceSends5011) {
    SettingsRecord settings;
    settings.lineSpacing = 2;
    Sent sent;
    QPointer<FontDialog> d = new FontDialog(settings, sent, nullptr);
    const QStringList families = QFontDatabase::families();
    ASSERT_FALSE(families.isEmpty());
    ASSERT_EQ(d->stringCount(kFontFaces), families.size());
    for (int i = 0; i < families.size(); ++i)
        EXPECT_EQ(QString::fromStdString(d->stringAt(kFontFaces, i)), families[i]);
    auto* faces = d->control<QListWidget>(kFontFaces);
    EXPECT_TRUE(faces->selectedItems().isEmpty());
    // The row is the spacing less one: 2 selects row 1, and row 3 chosen below stores 4.
    EXPECT_EQ(d->currentIndex(kFontSpacing), 1);  // "1/2"
    // A Qt item view that gains focus without a current row makes its first row current. That is
    // no choice by the user, so nothing may be sent.
    faces->setFocus();
    EXPECT_TRUE(sent.messages.empty());

    // Item rectangles are in viewport coordinates and the viewport takes the mouse events, so the
    // click goes there and not to the list itself.
    QTest::mouseClick(faces->viewport(), Qt::LeftButton, {}, faces->visualItemRect(faces->item(0)).center());
    EXPECT_EQ(QString::fromUtf8(settings.lyricFontFace), families[0].left(20));
    d->control<QListWidget>(kFontSpacing)->setCurrentRow(3);
    EXPECT_EQ(settings.lineSpacing, 4);
    EXPECT_EQ(sent.messages, (std::vector<int32_t>{5011, 5011}));
    d->close();
    deleteClosed();
}

TEST(TabStripUi, WindowFlagsPerPlatform) {
    EXPECT_TRUE(tabStripWindowFlags("wayland").testFlag(Qt::ToolTip));
    EXPECT_TRUE(tabStripWindowFlags("wayland-egl").testFlag(Qt::ToolTip));
    const Qt::WindowFlags x11 = tabStripWindowFlags("xcb");
    // Window types share bits, Tool being Popup and Dialog together, so the type is compared under
    // the mask. testFlag(Qt::Tool) would accept a splash screen too.
    EXPECT_EQ(x11 & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(x11.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(x11.testFlag(Qt::FramelessWindowHint));
}

// Shown before its owner, the strip would be a window of its own on Wayland.
TEST(TabStripUi, WaitsForTheMainWindowAndShowsUnderIt) {
    ManualClock clock;
    Sent sent;
    QWidget main;
    main.setGeometry(100, 50, 570, 235);
    TabStripWindow strip(main, sent, clock);
    EXPECT_FALSE(strip.isVisible());
    main.show();
    EXPECT_FALSE(strip.isVisible()) << "shown before the main window's own surface is made";
    QCoreApplication::processEvents();
    ASSERT_TRUE(strip.isVisible());
    const QRect frame = main.frameGeometry();
    // QRect::right() is the last column inside, so 1 is added to get the edge. Where the frame
    // adds nothing to the window, left is 669 + 1 - 250 = 420.
    EXPECT_EQ(strip.geometry(), QRect(frame.right() + 1 - 250, frame.bottom() + 1, 200, 20));
}

TEST(TabStripUi, SlidesOpenAndItsButtonsSendTheirMessages) {
    ManualClock clock;
    Sent sent;
    QWidget main;
    main.setGeometry(100, 50, 570, 235);
    main.show();
    TabStripWindow strip(main, sent, clock);
    EXPECT_EQ(strip.objectName(), "TabClass");
    const QRect frame = main.frameGeometry();
    EXPECT_EQ(strip.geometry(), QRect(frame.right() + 1 - 250, frame.bottom() + 1, 200, 20));
    // isHidden() tells the button's own state, so the check holds whether or not the strip has
    // reached the screen.
    EXPECT_TRUE(strip.button(TabButton::Lyrics)->isHidden());

    // Closed, the grip's lowest line runs at y 11 from x 85 to 114.
    QImage closed(strip.size(), QImage::Format_RGB32);
    strip.render(&closed);
    // The line is 30 pixels long and centred in the strip: (200 - 30) / 2 = 85, and 115 is the
    // first column after it.
    EXPECT_EQ(closed.pixelColor(85, 11), QColor(Qt::black));
    EXPECT_EQ(closed.pixelColor(114, 11), QColor(Qt::black));
    EXPECT_EQ(closed.pixelColor(115, 11), QColor(192, 192, 192));
    EXPECT_EQ(closed.pixelColor(100, 0), QColor(192, 192, 192));  // no top frame line
    EXPECT_EQ(closed.pixelColor(0, 10), QColor(Qt::black));

    strip.model().mouseOverStrip(true);
    clock.advanceMs(100);
    // The first pass reaches the full height and the second shows the buttons, so a single call
    // would leave them hidden.
    strip.animate();
    strip.animate();
    EXPECT_EQ(strip.height(), 100);
    QApplication::processEvents();

    struct Case {
        TabButton button;
        int32_t message;
    };
    const Case cases[] = {
        {TabButton::CdInfo, 5012}, {TabButton::Lyrics, 5013}, {TabButton::Timing, 5014}, {TabButton::Edit, 5015}};
    for (auto [button, message] : cases) {
        ASSERT_FALSE(strip.button(button)->isHidden());
        sent.messages.clear();
        QTest::mouseClick(strip.button(button), Qt::LeftButton);
        EXPECT_EQ(sent.messages, (std::vector<int32_t>{message})) << static_cast<int>(button);
    }
    EXPECT_EQ(strip.button(TabButton::Help)->geometry(), QRect(85, 10, 30, 70));
    QTest::mouseClick(strip.button(TabButton::Help), Qt::LeftButton);
    ASSERT_NE(HelpViewer::current(), nullptr);
    EXPECT_EQ(HelpViewer::current()->page(), helpPageUrl(kHelpTabStrip));
    HelpViewer::quit();
    const QImage help = helpBitmap();
    EXPECT_EQ(help.size(), QSize(30, 140));
}

}  // namespace
}  // namespace karvo

namespace karvo {
namespace {

TEST(LyricEditorsUi, MenuCommandsOpenTheLookDialogs) {
    test::EditorHost host;
    test::PlayingDisc disc;
    SettingsRecord settings;
    Sent sent;
    ManualClock clock;
    QWidget main;
    LyricEditors editors(main, host, *disc.cd, settings, sent, clock);
    EXPECT_EQ(editors.tabStrip().parentWidget(), &main);

    struct Case {
        int command;
        const char* dialog;
    };
    for (auto [command, dialog] : {Case{1004, "COLORS_DLG"}, Case{1012, "FONT_DLG"}}) {
        EXPECT_TRUE(editors.menuCommand(command)) << command;
        auto* d = main.findChild<TemplateDialog*>(dialog);
        ASSERT_NE(d, nullptr) << dialog;
        EXPECT_TRUE(d->isVisible()) << dialog;
        d->close();
        // Until the deferred delete has run, a closed dialog is still a child of main, and the
        // last check would find it.
        deleteClosed();
    }
    // A command that is not theirs is answered with false and opens no dialog, which leaves it to
    // the caller.
    EXPECT_FALSE(editors.menuCommand(1014));
    EXPECT_TRUE(main.findChildren<TemplateDialog*>().isEmpty());
}

}  // namespace
}  // namespace karvo
