/*
 * Opens the real Qt dialogs behind QtPrompts and answers them from inside their own event loops.
 * Each prompt call blocks until its dialog closes, so whenShown() has to queue the answer before
 * the call; the answer copies out what the dialog displayed and then presses, accepts or rejects.
 * Afterwards the test compares the returned value with those copies at hand. ModalGuard must be
 * active while a dialog is open, which whenShown() checks for every prompt.
 */
#include "platform/ui/qt_prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/ui/modal_guard.h"

namespace karvo {
namespace {

// Runs `answer` on the modal dialog once it is showing, as a user would.
template <class Dialog>
void whenShown(std::function<void(Dialog&)> answer) {
    // A zero timer fires once an event loop runs, here the one the blocking prompt starts.
    // `answer` is captured by value because the parameter is gone by then.
    QTimer::singleShot(0, [answer] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // The cast gives null both when no modal dialog is open and when it is of another kind.
        // The assertion leaves this lambda only, not the test that queued it.
        ASSERT_NE(d, nullptr) << "no modal dialog of the expected kind";
        ASSERT_TRUE(ModalGuard::active()) << "idle work must rest while a prompt is open";
        answer(*d);
    });
}

// Each row opens one box, ends it with a button or with Escape, and checks both what was displayed
// and what was returned.
TEST(QtPrompts, MessageBoxShowsIconCaptionTextAndReportsTheButton) {
    struct Case {
        MessageIcon icon;
        MessageButtons buttons;
        QMessageBox::Icon wantIcon;
        QMessageBox::StandardButtons wantButtons;
        QMessageBox::StandardButton press;  // NoButton: close with Escape
        MessageResult want;
    };
    // Escape gives the mildest answer the box offers: Ok when that is the only button, No for
    // Yes/No, Cancel where there is a Cancel.
    const Case cases[] = {
        {MessageIcon::Exclamation, MessageButtons::Ok, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok,
         MessageResult::Ok},
        {MessageIcon::Information, MessageButtons::Ok, QMessageBox::Information, QMessageBox::Ok, QMessageBox::NoButton,
         MessageResult::Ok},
        {MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Yes, MessageResult::Yes},
        {MessageIcon::Question, MessageButtons::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::NoButton, MessageResult::No},
        {MessageIcon::Stop, MessageButtons::OkCancel, QMessageBox::Critical, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Cancel, MessageResult::Cancel},
        {MessageIcon::None, MessageButtons::YesNoCancel, QMessageBox::NoIcon,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, MessageResult::No},
        {MessageIcon::None, MessageButtons::YesNoCancel, QMessageBox::NoIcon,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton, MessageResult::Cancel},
    };
    QtPrompts prompts;
    int n = 0;
    for (const auto& c : cases) {
        // Filled while the box is open and compared after it has closed, since the box can't be
        // asked any more once messageBox() returns.
        QMessageBox::Icon icon{};
        QMessageBox::StandardButtons buttons{};
        QString title, text;
        whenShown<QMessageBox>([&](QMessageBox& box) {
            icon = box.icon();
            buttons = box.standardButtons();
            title = box.windowTitle();
            text = box.text();
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.button(c.press)->click();
        });
        MessageResult got = prompts.messageBox("Please Insert A CD", "Error", c.icon, c.buttons);
        EXPECT_EQ(got, c.want) << "case " << n;
        EXPECT_EQ(icon, c.wantIcon) << "case " << n;
        EXPECT_EQ(buttons, c.wantButtons) << "case " << n;
        EXPECT_EQ(title, QStringLiteral("Error")) << "case " << n;
        EXPECT_EQ(text, QStringLiteral("Please Insert A CD")) << "case " << n;
        // Checked for each row, so a guard left active by one box is caught before the next opens.
        EXPECT_FALSE(ModalGuard::active());
        ++n;
    }
}

TEST(QtPrompts, InputTextReturnsTheTypedLineOrNothingOnCancel) {
    QtPrompts prompts;
    QString title, label, initial;
    whenShown<QInputDialog>([&](QInputDialog& d) {
        title = d.windowTitle();
        label = d.labelText();
        initial = d.textValue();
        // The letter outside ASCII checks the conversion both ways: six characters in the dialog,
        // seven UTF-8 bytes in the result.
        d.setTextValue(QString::fromUtf8("Lövely"));
        d.accept();
    });
    auto typed = prompts.inputText("Track To Search For", "Enter the desired track:", "Track Name");
    ASSERT_TRUE(typed);
    EXPECT_EQ(*typed, "Lövely");
    EXPECT_EQ(title, QStringLiteral("Track To Search For"));
    EXPECT_EQ(label, QStringLiteral("Enter the desired track:"));
    EXPECT_EQ(initial, QStringLiteral("Track Name"));

    whenShown<QInputDialog>([](QInputDialog& d) { d.reject(); });
    // Cancel returns an empty optional and not the initial text "45", so a caller can tell it from
    // an accepted default.
    EXPECT_FALSE(prompts.inputText("Playlist Length", "Enter the desired time segment in minutes:", "45"));
}

TEST(QtPrompts, OpenFileReturnsTheChosenPath) {
    const QString dir = qEnvironmentVariable("KARVO_TEST_TMP") + QStringLiteral("/prompts-open");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/mixer");
    // Creates an empty file, so that the path selected below names something that exists.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    QtPrompts prompts;
    QString title;
    whenShown<QFileDialog>([&](QFileDialog& d) {
        title = d.windowTitle();
        d.selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. Being virtual, the call
        // through the base still runs the file dialog's own version.
        static_cast<QDialog&>(d).accept();
    });
    auto chosen = prompts.openFile("Please Select Mixer Program", "Programs (*)");
    ASSERT_TRUE(chosen);
    // The full path comes back, not just the file name.
    EXPECT_EQ(*chosen, path.toStdString());
    EXPECT_EQ(title, QStringLiteral("Please Select Mixer Program"));

    whenShown<QFileDialog>([](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(prompts.openFile("Please Select Mixer Program", "Programs (*)"));

    // The dialog keeps its history in Qt's settings: the test's, not the user's.
    const QString settings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // The closing slash makes this a test for a folder inside the temporary one; a neighbour whose
    // name merely begins the same would not pass.
    EXPECT_TRUE(settings.startsWith(qEnvironmentVariable("KARVO_TEST_TMP") + QStringLiteral("/")))
        << settings.toStdString();
}

}  // namespace
}  // namespace karvo
