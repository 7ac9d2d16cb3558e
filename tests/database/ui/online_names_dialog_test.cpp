// The CD info dialog's disc ids and MusicBrainz look-up, against a local server.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "cd/disc_id.h"
#include "database/disc_id_file.h"
#include "database/musicbrainz.h"
#include "database/ui/cd_info_dialog.h"
#include "database/ui/online_names_ui.h"
#include "net/http_client.h"
#include "platform/own_settings.h"
#include "platform/profile.h"
#include "support/local_http_server.h"
#include "support/musicbrainz_answers.h"
#include "windows_fixture.h"

namespace karvo::test {
namespace {

// This is shorter than the default look-up timeout of 10000 ms, so a look-up that hangs fails the
// wait instead of ending in a timeout message.
constexpr int kWaitMs = 5000;

// The player's disc ("201530": 20, 15 and 30 s), its ids written as the
// program writes them when it reads a disc, and a MusicBrainz service on
// 127.0.0.1 that answers with `answer`.
struct OnlineFixture : WindowsFixture {
    explicit OnlineFixture(LocalHttpServer::Handler answer, int timeoutMs = 10000)
        : server(std::move(answer)),
          ids(path("KARVO.IDS").string()),
          online{std::make_shared<MusicBrainzLookup>(makeCurlHttpClient("KarvoCD/test"), server.baseUrl(),
                                                     systemClock(), timeoutMs),
                 ids, prompts, path("WIN.INI").string()} {
    }
    // Call readDrive() first when the disc's ids matter, since a disc that was never read gets a
    // disabled look-up button.
    void openDialog() {
        dialog = std::make_unique<CdInfoDialog>(*player.core, player.db, kDriveKey, [] {}, nullptr, &online);
        dialog->show();
    }
    QPushButton* lookUpButton() { return dialog->control<QPushButton>(151); }
    void pressLookUp() { QTest::mouseClick(lookUpButton(), Qt::LeftButton); }
    // The button is disabled while a look-up runs, so its return to enabled marks the end, whether
    // names arrived, the look-up failed or the user cancelled. Call this only after pressLookUp(),
    // or it returns true at once. Waiting this way keeps the event loop running, which the dialog
    // needs to receive its answer.
    bool waitForAnswer() {
        return QTest::qWaitFor([&] { return lookUpButton()->isEnabled(); }, kWaitMs);
    }

    QWidget window;  // the main window the look-up of a new disc belongs to
    // The order of these members matters. online is built from the server's address and from ids,
    // and notes refers to online and window, so each must come after what it uses. Destruction
    // runs backwards, so the dialog goes first, while everything it points to still exists.
    LocalHttpServer server;
    DiscIdFile ids;
    OnlineNames online;
    // No test calls notes by name. It is there so that readDrive() leads to the ids being stored
    // and, with the setting on, to a look-up.
    DiscReadNotes notes{online, *player.core, player.db, *player.cd, &window};
    std::unique_ptr<CdInfoDialog> dialog;
};

LocalHttpServer::Handler answering(std::string body, int status = 200) {
    // Body and status are captured by copy because the handler outlives this call. It ignores the
    // request and gives the same reply each time.
    return [body, status](const LocalHttpServer::Request&) { return LocalHttpServer::Reply::json(status, body); };
}

// Acts on the next modal dialog as soon as it is up.
void onNextModal(std::function<void(QDialog&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // The timer stops before act runs, so events processed inside act cannot trigger it a
            // second time. It is released with deleteLater() because its own signal is still being
            // delivered.
            timer->stop();
            timer->deleteLater();
            act(*modal);
        }
    });
    timer->start();
}

TEST(CdInfoLookUp, ShowsTheIdsAndAsksNothingUntilTheButton) {
    OnlineFixture f(answering(discAnswer(releaseJson("The Band", "Album", "1992", "GB"))));
    f.readDrive();
    // The expected ids are computed from the drive's own track list, so the test compares the
    // dialog with the calculation and not with fixed text.
    const auto expected = computeDiscIds(f.player.cd->drive().tracks());
    ASSERT_TRUE(expected);
    f.openDialog();
    EXPECT_EQ(f.dialog->itemText(150), "Disc id " + expected->musicBrainz + "\nfreedb " + expected->freedb);
    EXPECT_FALSE(f.dialog->isChecked(152)) << "off by default";
    EXPECT_TRUE(f.lookUpButton()->isEnabled());
    // The wait lets the event loop run, so a request started by opening the dialog would have time
    // to reach the server.
    QTest::qWait(50);
    EXPECT_TRUE(f.server.requests().empty()) << "no request without the button or the setting";

    // The setting goes to WIN.INI.
    QTest::mouseClick(f.dialog->control<QCheckBox>(152), Qt::LeftButton);
    // The value is read back while the dialog is still open, which shows that the click alone
    // stores it.
    EXPECT_EQ(ProfileFile(f.online.winIniPath).getString("Karvo CD", "Look Up Unknown Discs Online"), "1");
    EXPECT_TRUE(f.server.requests().empty());

    // A disc never read has no ids and no look-up.
    f.addDisc("999", "Other", "", {{1, "One"}});
    // Disc 999 exists only as a database record. It has never been in the drive, so no ids were
    // stored for it.
    CdInfoDialog other(*f.player.core, f.player.db, "999", [] {}, nullptr, &f.online);
    EXPECT_FALSE(other.control(151)->isEnabled());
}

TEST(CdInfoLookUp, OneReleaseFillsTheNamesAndAsksBeforeReplacingTypedOnes) {
    OnlineFixture f(answering(discAnswer(releaseJson("The Band", "Album", "1992", "GB"))));
    f.readDrive();
    f.openDialog();
    // The user names the first track before looking up.
    QTest::keyClicks(f.dialog->control<QLineEdit>(111), "Mine");
    f.prompts.answers = {MessageResult::No};
    f.pressLookUp();
    // This is checked before the event loop runs again, so the answer cannot have been handled
    // yet.
    EXPECT_FALSE(f.lookUpButton()->isEnabled()) << "one look-up at a time";
    ASSERT_TRUE(f.waitForAnswer());
    ASSERT_EQ(f.prompts.boxes.size(), 1u);
    EXPECT_EQ(f.prompts.boxes[0].text, "Replace the names you gave this disc with those from MusicBrainz?");
    EXPECT_EQ(f.prompts.boxes[0].buttons, MessageButtons::YesNo);
    // No protects only the name that was typed. Artist, title and the other tracks still had their
    // defaults, so they are filled in regardless.
    EXPECT_EQ(f.dialog->itemText(108), "The Band");
    EXPECT_EQ(f.dialog->itemText(109), "Album");
    EXPECT_EQ(f.dialog->itemText(111), "Mine") << "kept: the user said No";
    EXPECT_EQ(f.dialog->stringAt(110, 1), "2 - Second");
    EXPECT_EQ(f.player.db.track(WindowsFixture::kDriveKey, 3)->name, "Third");
    EXPECT_STREQ(f.player.core->disc().track(2).name, "Second") << "the player shows the names at once";

    // Asked again, Yes replaces the typed name too.
    f.prompts.answers = {MessageResult::Yes};
    f.pressLookUp();
    ASSERT_TRUE(f.waitForAnswer());
    // The boxes add up over the whole test: one from the first look-up and one from this one.
    EXPECT_EQ(f.prompts.boxes.size(), 2u);
    EXPECT_EQ(f.dialog->itemText(111), "First");
    EXPECT_EQ(f.player.db.track(WindowsFixture::kDriveKey, 1)->name, "First");
    ASSERT_EQ(f.server.requests().size(), 2u);
    EXPECT_EQ(f.server.requests()[0].header("User-Agent"), "KarvoCD/test");
}

TEST(CdInfoLookUp, SeveralReleasesArePickedFromAList) {
    // The comma joins two releases into one answer, and more than one release is what brings up
    // the list.
    OnlineFixture f(answering(discAnswer(releaseJson("The Band", "Album", "1992", "GB") + "," +
                                         releaseJson("Other Band", "Remaster", "2009", "US"))));
    f.readDrive();
    f.openDialog();
    std::vector<std::string> offered;
    onNextModal([&](QDialog& picker) {
        auto* list = picker.findChild<QListWidget*>();
        for (int i = 0; list && i < list->count(); ++i) offered.push_back(list->item(i)->text().toStdString());
        // The second line is chosen because the first might also be the result of ignoring the
        // choice.
        list->setCurrentRow(1);
        picker.accept();
    });
    f.pressLookUp();
    ASSERT_TRUE(f.waitForAnswer());
    EXPECT_EQ(offered, (std::vector<std::string>{"The Band - Album (1992, GB, 3 tracks)",
                                                 "Other Band - Remaster (2009, US, 3 tracks)"}));
    EXPECT_EQ(f.dialog->itemText(108), "Other Band");
    EXPECT_EQ(f.dialog->itemText(109), "Remaster");
    EXPECT_TRUE(f.prompts.boxes.empty()) << "nothing typed, nothing to ask";

    // Cancelling the list changes nothing.
    f.player.db.discCollection().at(f.player.db.discCollection().indexOfKey(WindowsFixture::kDriveKey)).title = "Kept";
    // "Kept" was written straight into the record and matches neither offered title, so a release
    // applied despite the cancel would show up as a changed title.
    onNextModal([](QDialog& picker) { picker.reject(); });
    QTest::qWait(1100);  // the service's one request a second
    f.pressLookUp();
    ASSERT_TRUE(f.waitForAnswer());
    EXPECT_EQ(f.player.db.disc(WindowsFixture::kDriveKey)->title, "Kept");
}

TEST(CdInfoLookUp, FailuresAreToldAndChangeNothing) {
    struct Case {
        const char* what;
        LocalHttpServer::Handler handler;
        int timeoutMs;
        std::string message;
    };
    // Each message is a fragment to be found in the box's text. Only the silent server gets a
    // short timeout, 400 ms, which ends well within kWaitMs; the other two reply by themselves.
    const Case cases[] = {
        {"none found", answering(kNotFoundAnswer, 404), 10000, "MusicBrainz knows no release of disc "},
        {"malformed JSON", answering("{\"releases\":[{\"title\":"), 10000, "sent an answer that cannot be read"},
        {"a server that never answers", [](const auto&) { return LocalHttpServer::Reply::silence(); }, 400,
         "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnlineFixture f(c.handler, c.timeoutMs);
        f.readDrive();
        f.openDialog();
        // The dialog's event loop runs on while the look-up waits.
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        f.pressLookUp();
        // The caption changes for the length of the wait and must be back to "Look Up" afterwards,
        // on failure too.
        EXPECT_EQ(f.lookUpButton()->text(), "Looking Up");
        ASSERT_TRUE(f.waitForAnswer());
        ASSERT_EQ(f.prompts.boxes.size(), 1u);
        EXPECT_NE(f.prompts.boxes[0].text.find(c.message), std::string::npos) << f.prompts.boxes[0].text;
        EXPECT_EQ(f.prompts.boxes[0].caption, "Look Up");
        EXPECT_EQ(f.lookUpButton()->text(), "Look Up");
        EXPECT_EQ(f.dialog->itemText(109), "No Title");
        // A 20 ms timer can tick about 20 times in 400 ms, so 5 leaves room for a slow machine,
        // while a wait that blocked the window would give hardly any. The other cases may be
        // answered before 5 ticks have passed, so they are left out.
        if (c.timeoutMs < 1000) EXPECT_GE(ticks, 5) << "the window kept working during the wait";
    }
}

TEST(CdInfoLookUp, TheSettingLooksUpDiscsSeenTheFirstTime) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        OnlineFixture f(answering(discAnswer(releaseJson("The Band", "Album", "1992", "GB"))));
        // The setting is written before readDrive() because it has to be in place when the disc is
        // seen for the first time.
        ProfileFile(f.online.winIniPath).writeString(kOwnSection, kLookUpOnlineKey, on ? "1" : "0");
        f.readDrive();
        EXPECT_TRUE(f.ids.find(WindowsFixture::kDriveKey)) << "the ids are kept for every disc read";
        // No dialog is open here, so there is no button to wait for. The title arriving in the
        // database marks the end of the look-up.
        if (on) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.player.db.disc(WindowsFixture::kDriveKey)->title == "Album"; },
                                        kWaitMs));
            EXPECT_STREQ(f.player.core->disc().track(3).name, "Third");
        } else {
            // There is no event to wait for when nothing should happen, so a request sent by
            // mistake gets 100 ms to arrive before the count.
            QTest::qWait(100);
        }
        EXPECT_EQ(f.server.requests().size(), on ? 1u : 0u);
    }
}

}  // namespace
}  // namespace karvo::test
