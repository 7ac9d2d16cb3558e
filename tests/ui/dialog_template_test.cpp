/*
 * Builds dialogs from templates and checks the widgets, pixel geometry, notifications and closing
 * behaviour that TemplateDialog gives them. Most tests share setupTemplate(), so ids such as 102
 * or 1008 in a test refer to its table. User actions go through click() as mouse events, while
 * calls such as setChecked() act as the program would; a QSignalSpy on notified tells the two
 * routes apart. The unit tests cover DialogUnits by itself, and the later tests then use it to
 * compute the sizes they expect.
 */
#include "platform/ui/dialog_template.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "platform/ui/modal_guard.h"
#include "skip/ui/skip_setup_dialog.h"

namespace karvo {
namespace {

// A setup dialog shaped like the program's own: rows of plain radio buttons
// under column headings, counts in edits, a check box and "Ok".
// Clicks a button on its indicator, where check and radio buttons take clicks.
void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }

// Positions and sizes are dialog units, which become pixels only through the dialog's font. Tests
// rely on details of this table: "Auto" comes before "After" under the shared id -1, both lists
// carry ctl::kSorted, button 2 starts disabled, and the size 187 by 72 is repeated in
// CentresOnTheScreen. The two label texts must differ, because the build test tells those labels
// apart by text.
DialogTemplate setupTemplate() {
    return DialogTemplate{
        "TEST_SETUP",
        "Test Setup",
        187,
        72,
        dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame,
        {"DejaVu Sans", 8},
        {
            {101, ControlKind::CheckBox, "Enable", 8, 5, 100, 12},
            {1, ControlKind::DefPushButton, "Ok", 155, 5, 25, 15},
            {108, ControlKind::GroupBox, "Frame", 6, 20, 175, 46},
            {-1, ControlKind::CText, "Auto", 63, 25, 16, 8},
            {-1, ControlKind::LText, "After", 158, 25, 16, 8},
            {102, ControlKind::RadioButton, "", 68, 35, 10, 12},
            {104, ControlKind::RadioButton, "", 98, 35, 10, 12},
            {105, ControlKind::Edit, "15", 153, 35, 25, 12},
            {1008, ControlKind::ListBox, "", 8, 50, 40, 20, ctl::kSorted},
            {1028, ControlKind::DropDownList, "", 50, 50, 40, 60, ctl::kSorted},
            {1005, ControlKind::HScrollBar, "", 95, 50, 40, 8},
            {1009, ControlKind::OwnerDrawButton, "Text", 140, 50, 10, 10},
            {2, ControlKind::PushButton, "Cancel", 155, 22, 25, 10, ctl::kDisabled},
        },
    };
}

TEST(DialogUnits, ConvertWithRounding) {
    struct Case {
        int baseX, baseY, x, y, w, h;
        QRect want;
    };
    const Case cases[] = {
        {4, 8, 10, 20, 30, 40, QRect(10, 20, 30, 40)},  // one pixel per unit
        {6, 13, 8, 5, 100, 12, QRect(12, 8, 150, 20)},  // 5 x 13 / 8 = 8.125; 12 x 13 / 8 = 19.5 rounds up
        {7, 14, 1, 1, 2, 3, QRect(2, 2, 4, 5)},         // 1.75 -> 2, 3.5 -> 4, 5.25 -> 5
        {6, 13, 0, 0, 0, 0, QRect(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        DialogUnits u{c.baseX, c.baseY};
        EXPECT_EQ(u.toPixels(c.x, c.y, c.w, c.h), c.want)
            << "base " << c.baseX << "x" << c.baseY << " rect " << c.x << "," << c.y << "," << c.w << "," << c.h;
    }
}

TEST(DialogUnits, ComeFromTheFontsAverageLetter) {
    QFont font(QStringLiteral("DejaVu Sans"), 8);
    DialogUnits u = DialogUnits::of(font);
    QFontMetrics fm(font);
    // The base width is the mean advance over the 52 upper and lower case letters.
    const double average =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    // Four horizontal units make exactly one base width, so this reads back baseX. Rounding to a
    // whole pixel moves it by at most a half, and 1e-9 absorbs floating-point error.
    EXPECT_NEAR(u.toPixelsX(4), average, 0.5 + 1e-9);
    EXPECT_EQ(u.toPixelsY(8), fm.height());
}

// Runs the same checks over the test's template and the program's own skip setup template, then
// looks at the kinds and states of single controls in the first.
TEST(TemplateDialog, BuildsEachControlAtItsPixelRect) {
    for (const DialogTemplate& tmpl : {setupTemplate(), skipSetupTemplate()}) {
        const std::string name(tmpl.name);
        TemplateDialog d(tmpl);
        const DialogUnits& u = d.units();
        EXPECT_EQ(u.baseX, DialogUnits::of(d.font()).baseX) << name;
        EXPECT_EQ(d.size(), QSize(u.toPixelsX(tmpl.w), u.toPixelsY(tmpl.h))) << name;
        EXPECT_EQ(d.windowTitle().toStdString(), std::string(tmpl.caption)) << name;
        // Every control is built, at its rectangle.
        const auto built = d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Counting direct children only leaves out the inner widgets of lists and combo boxes. It
        // also requires the group box to be a sibling of the controls it frames, which keeps every
        // geometry below relative to the dialog.
        ASSERT_EQ(built.size(), static_cast<qsizetype>(tmpl.controls.size())) << name;
        for (const auto& c : tmpl.controls) {
            QWidget* w = d.control(c.id);
            // Lookup by -1 yields the first such label whichever row is meant, so it can't be used
            // to check the second.
            if (c.id == -1) {  // unaddressed labels: found by their text
                w = nullptr;
                for (auto* label : d.findChildren<QLabel*>())
                    if (label->text().toStdString() == c.text) w = label;
            }
            ASSERT_NE(w, nullptr) << name << " id " << c.id << " " << c.text;
            EXPECT_EQ(w->geometry(), u.toPixels(c.x, c.y, c.w, c.h)) << name << " id " << c.id << " " << c.text;
            // The remaining checks go by id, which can't tell labels with -1 apart.
            if (c.id == -1) continue;
            EXPECT_EQ(d.idOf(w), c.id) << name;
            EXPECT_EQ(d.itemText(c.id), std::string(c.text)) << name << " id " << c.id;
        }
    }

    // The typed lookup returns null when the widget is not of the asked type, so a non-null result
    // proves the kind that was built.
    TemplateDialog d(setupTemplate());
    EXPECT_NE(d.control<QCheckBox>(101), nullptr);
    EXPECT_TRUE(d.control<QPushButton>(1)->isDefault());
    EXPECT_NE(d.control<QGroupBox>(108), nullptr);
    EXPECT_NE(d.control<QRadioButton>(102), nullptr);
    EXPECT_EQ(d.control<QLineEdit>(105)->text(), QStringLiteral("15"));
    EXPECT_NE(d.control<QListWidget>(1008), nullptr);
    EXPECT_NE(d.control<QComboBox>(1028), nullptr);
    EXPECT_EQ(d.control<QScrollBar>(1005)->orientation(), Qt::Horizontal);
    EXPECT_FALSE(d.control(2)->isEnabled());
    // Labels sharing -1 are all built; lookup finds the first.
    EXPECT_EQ(d.control<QLabel>(-1)->text(), QStringLiteral("Auto"));
    // The mask drops the vertical flags, which this check leaves open.
    EXPECT_EQ(d.control<QLabel>(-1)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(d.control(999), nullptr);
    EXPECT_EQ(d.control<QListWidget>(101), nullptr) << "wrong kind";
    // The dialog itself is not one of its controls. It gets -2 because -1 is already an id that
    // labels carry.
    EXPECT_EQ(d.idOf(&d), -2);
}

// A click on a plain check box or radio button is reported but leaves the mark as it was; the mark
// changes through setChecked(). The Auto kinds in the next test mark themselves.
TEST(TemplateDialog, PlainButtonsReportButOnlyTheProgramChecksThem) {
    TemplateDialog d(setupTemplate());
    d.show();
    QSignalSpy spy(&d, &TemplateDialog::notified);
    click(d.control(102));
    click(d.control(101));
    EXPECT_FALSE(d.isChecked(102));
    EXPECT_FALSE(d.isChecked(101));
    // Exactly one report for each click; the assertion also protects the indexing that follows.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy[0][0].toInt(), 102);
    EXPECT_EQ(spy[0][1].value<Notification>(), Notification::Clicked);
    EXPECT_EQ(spy[1][0].toInt(), 101);

    // Set by the program, plain radio buttons are not exclusive with each other.
    d.setChecked(102, true);
    d.setChecked(104, true);
    EXPECT_TRUE(d.isChecked(102));
    EXPECT_TRUE(d.isChecked(104));
}

// ctl::kGroup opens a group that runs until the next control with that flag, so 135 to 137 form
// one group and 140 starts another. Clicking 137 clears 135 but leaves 140 alone, and the check
// box 141 does not disturb the group it follows.
TEST(TemplateDialog, AutoRadioButtonsAreExclusiveWithinTheirGroup) {
    DialogTemplate tmpl{"RADIOS",
                        "Radios",
                        100,
                        60,
                        dlg::kCaption,
                        {},
                        {
                            {135, ControlKind::AutoRadioButton, "Syllable", 5, 5, 60, 10, ctl::kGroup},
                            {136, ControlKind::AutoRadioButton, "Endword", 5, 15, 60, 10},
                            {137, ControlKind::AutoRadioButton, "Endline", 5, 25, 60, 10},
                            {140, ControlKind::AutoRadioButton, "Other group", 5, 35, 60, 10, ctl::kGroup},
                            {141, ControlKind::AutoCheckBox, "Play", 5, 45, 60, 10},
                        }};
    TemplateDialog d(tmpl);
    d.show();
    click(d.control(140));
    click(d.control(135));
    click(d.control(137));
    click(d.control(141));
    EXPECT_FALSE(d.isChecked(135));
    EXPECT_FALSE(d.isChecked(136));
    EXPECT_TRUE(d.isChecked(137));
    EXPECT_TRUE(d.isChecked(140)) << "a separate group keeps its choice";
    EXPECT_TRUE(d.isChecked(141));
}

// Strings go in out of order, with data 0 to 3 in order of insertion. Reading back 3, 2, 1, 0
// shows that the data moves with its string. Ignoring case matters here: plain byte order would
// put "CD Audio" before "beta".
TEST(TemplateDialog, SortedListsKeepCaseInsensitiveOrderWithTheirData) {
    TemplateDialog d(setupTemplate());
    QSignalSpy spy(&d, &TemplateDialog::notified);
    for (int id : {1008, 1028}) {
        d.addString(id, "line input", 0);
        d.addString(id, "CD Audio", 1);
        d.addString(id, "beta", 2);
        EXPECT_EQ(d.addString(id, "Alpha", 3), 0);
        ASSERT_EQ(d.stringCount(id), 4);
        const char* want[] = {"Alpha", "beta", "CD Audio", "line input"};
        const int64_t wantData[] = {3, 2, 1, 0};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(d.stringAt(id, i), want[i]) << "id " << id << " line " << i;
            EXPECT_EQ(d.itemData(id, i), wantData[i]) << "id " << id << " line " << i;
        }
        EXPECT_EQ(d.currentIndex(id), -1) << "nothing chosen until the program or the user chooses";
        d.setCurrentIndex(id, 2);
        EXPECT_EQ(d.currentIndex(id), 2);
        d.clearStrings(id);
        EXPECT_EQ(d.stringCount(id), 0);
    }
    EXPECT_EQ(spy.count(), 0) << "changes made by the program are not reported";
    EXPECT_EQ(d.itemData(1008, 7), -1);
}

TEST(TemplateDialog, OkAsksTheCloseQueryEscapeDoesNot) {
    // Counts the queries and answers with a switch the test can flip; it starts by refusing.
    struct Checked : TemplateDialog {
        using TemplateDialog::TemplateDialog;
        bool allow = false;
        int asked = 0;
        bool closeQuery() override {
            ++asked;
            return allow;
        }
    };
    Checked d(setupTemplate());
    d.show();
    click(d.control(1));
    EXPECT_TRUE(d.isVisible()) << "refused";
    EXPECT_EQ(d.asked, 1);
    d.allow = true;
    click(d.control(1));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);

    d.show();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    // Still the two Ok clicks: Escape rejected the dialog without asking.
    EXPECT_EQ(d.asked, 2);
}

TEST(TemplateDialog, ModalRunPausesIdleWorkModelessDoesNot) {
    TemplateDialog modal(setupTemplate());
    bool activeInside = false;
    // Must be queued before runModal(), which blocks until the dialog closes. The timer fires
    // inside the modal event loop, samples the guard there, and ends the run with accept().
    QTimer::singleShot(0, &modal, [&] {
        activeInside = ModalGuard::active();
        modal.accept();
    });
    EXPECT_FALSE(ModalGuard::active());
    EXPECT_EQ(modal.runModal(), QDialog::Accepted);
    EXPECT_TRUE(activeInside);
    EXPECT_FALSE(ModalGuard::active());

    TemplateDialog modeless(setupTemplate());
    modeless.showModeless();
    EXPECT_TRUE(modeless.isVisible());
    EXPECT_FALSE(modeless.isModal());
    EXPECT_FALSE(ModalGuard::active());
}

TEST(TemplateDialog, CentresOnTheScreen) {
    TemplateDialog d(setupTemplate());
    centreOnScreen(d);
    d.show();
    // Centred again once shown, when the frame geometry can include the window manager's borders.
    centreOnScreen(d);
    const QRect screen = d.screen()->geometry();
    const QRect frame = d.frameGeometry();
    // One pixel of slack covers integer halves: a frame 300 wide on a screen 1001 wide starts at
    // 350 and has its centre at 499, while the screen's is at 500.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1) << frame.x() << " in " << screen.width();
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1) << frame.y() << " in " << screen.height();
    EXPECT_EQ(d.size(), QSize(d.units().toPixelsX(187), d.units().toPixelsY(72))) << "size unchanged";
}

TEST(TemplateDialog, OwnerDrawnButtonPaintsThroughItsFunction) {
    TemplateDialog d(setupTemplate());
    QRect seen;
    d.setOwnerDraw(1009, [&](QPainter& p, const QRect& r, bool, bool) {
        seen = r;
        p.fillRect(r, Qt::red);
    });
    // grab() renders the button at once, even though the dialog was never shown, so the paint
    // function has run and `seen` is set when it returns.
    QImage shot = d.control(1009)->grab().toImage();
    EXPECT_EQ(seen, QRect(QPoint(0, 0), d.control(1009)->size()));
    // The mask removes the alpha byte and leaves red, green and blue.
    EXPECT_EQ(shot.pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
}

}  // namespace
}  // namespace karvo
