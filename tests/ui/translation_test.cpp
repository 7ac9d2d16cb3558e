#include "platform/ui/translations.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <string>

#include "platform/ui/qt_prompts.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/system_menu.h"
#include "platform/ui_text.h"
#include "resources/menus.h"

namespace karvo {
namespace {

QString actionText(const QMenu& menu, int index) { return menu.actions().at(index)->text(); }

// Run with LANGUAGE=de and LANGUAGE=fr (translations.windows_de, _fr); in
// any other language the texts stay English.
TEST(Translations, MenusAndMessagesFollowTheUsersLanguage) {
    struct Row {
        const char* language;
        const char* housekeeping;  // a command of the menu
        const char* configure;     // a sub-menu
        const char* insertCd;      // a message box of the model
        const char* error;         // its caption
    };
    const Row rows[] = {
        {"de", "Aufräumen", "Einstellungen", "Bitte eine CD einlegen", "Fehler"},
        {"fr", "Nettoyage", "Configuration", "Veuillez insérer un CD", "Erreur"},
        {"", "Housekeeping", "Configure", "Please Insert A CD", "Error"},
    };
    const QByteArray language = qgetenv("LANGUAGE");
    const Row* row = &rows[2];
    for (const Row& r : rows)
        if (language == r.language) row = &r;
    SCOPED_TRACE("LANGUAGE=" + language.toStdString());
    EXPECT_EQ(installTranslations({QStringLiteral(KARVO_QM_DIR)}), row != &rows[2]);

    QMenu menu;
    fillMenu(menu, playerSystemMenu(true, false, false));
    EXPECT_EQ(actionText(menu, 1), QString::fromUtf8(row->housekeeping));
    EXPECT_EQ(actionText(menu, 2), QString::fromUtf8(row->configure));

    QString shownText, shownTitle;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        shownTitle = box->windowTitle();
        box->done(0);
    });
    QtPrompts prompts;
    prompts.messageBox("Please Insert A CD", "Error", MessageIcon::Exclamation);
    EXPECT_EQ(shownText, QString::fromUtf8(row->insertCd));
    EXPECT_EQ(shownTitle, QString::fromUtf8(row->error));
}

TEST(Translations, DataAndDetailsStayAsTheyAre) {
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(KARVO_QM_DIR "/karvo_de.qm")));
    QCoreApplication::installTranslator(&german);
    // Stored values are never marked: they read the same in every language.
    EXPECT_EQ(uiText("No Artist"), QStringLiteral("No Artist"));
    // A marked first line is translated above details that are not.
    EXPECT_EQ(uiText("Your changes could not be saved:\nKARVO.DAT: disk full"),
              QStringLiteral("Ihre Änderungen konnten nicht gespeichert werden:\nKARVO.DAT: disk full"));
    EXPECT_EQ(uiText("Source song file missing or invalid.\r\n\r\nNo such file or directory"),
              QStringLiteral("Quell-Lieddatei fehlt oder ist ungültig.\r\n\r\nNo such file or directory"));
    QCoreApplication::removeTranslator(&german);
}

TEST(Translations, FilledTextsKeepTheirPartsInTheTranslation) {
    QTranslator french;
    ASSERT_TRUE(french.load(QStringLiteral(KARVO_QM_DIR "/karvo_fr.qm")));
    QCoreApplication::installTranslator(&french);
    struct Row {
        std::string english;  // as the model makes it
        const char* shown;
    };
    const Row rows[] = {
        {fillText(KARVO_TEXT("karvo", "%1 lost tracks purged."), {"3"}), "3 pistes perdues supprimées."},
        {fillText(KARVO_TEXT("karvo", "Could not delete the song file %1: %2."), {"A1B2.KCD", "Permission denied"}),
         "Impossible de supprimer le fichier de chanson A1B2.KCD : Permission denied."},
        // The parts are taken as they were given, whatever they hold.
        {fillText(KARVO_TEXT("karvo", "LRCLIB has no lyrics for \"%1\" by %2."), {"Stand By Me", "Ben E. King"}),
         "LRCLIB n'a pas de paroles pour \"Stand By Me\" de Ben E. King."},
        // Several patterns could have made it: the one that did counts.
        {fillText(KARVO_TEXT("karvo", "%1 of %2"), {"1:05", "3:40"}), "1:05 sur 3:40"},
        {fillText(KARVO_TEXT("karvo", "track %1, %2 of %3"), {"4", "2", "12"}), "piste 4, 2 sur 12"},
        // A name that merely fits a pattern is a name.
        {"Best of Both", "Best of Both"},
        // Details under a filled first line stay as they are.
        {fillText(KARVO_TEXT("karvo", "Could not write the song file %1."), {"X.KCD"}) + "\r\n\r\ndisk full",
         "Impossible d'écrire le fichier de chanson X.KCD.\r\n\r\ndisk full"},
        // Text that only resembles a pattern is left alone.
        {"Could not delete the song file", "Could not delete the song file"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.english);
        EXPECT_EQ(uiText(r.english), QString::fromUtf8(r.shown));
    }
    QCoreApplication::removeTranslator(&french);
    EXPECT_EQ(fillText(KARVO_TEXT("karvo", "%1 lost tracks purged."), {"3"}), "3 lost tracks purged.");
}

}  // namespace
}  // namespace karvo
