#include "platform/ui/translations.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "cd/image_drive.h"
#include "platform/clock.h"
#include "platform/ui/help_viewer.h"
#include "platform/ui/qt_prompts.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/system_menu.h"
#include "platform/ui_text.h"
#include "player/command_line.h"
#include "player/commands.h"
#include "player/ui/window_fixture.h"
#include "resources/menus.h"

namespace karvo {
namespace {

QString actionText(const QMenu& menu, int index) { return menu.actions().at(index)->text(); }

// The text and the caption of the message box that `ask` opens; the box is
// closed at once.
std::pair<QString, QString> shownBox(const std::function<void()>& ask) {
    std::pair<QString, QString> shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = {box->text(), box->windowTitle()};
        box->done(0);
    });
    ask();
    return shown;
}

// The program's prompts, with the file chooser answered.
class ChosenFile final : public Prompts {
public:
    explicit ChosenFile(std::string path) : path_(std::move(path)) {}
    void beep() override {}
    MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon icon,
                             MessageButtons buttons) override {
        return shown_.messageBox(text, caption, icon, buttons);
    }
    std::optional<std::string> inputText(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> openFile(std::string_view, std::string_view) override { return path_; }

private:
    QtPrompts shown_;
    std::string path_;
};

// Run with LANGUAGE=de and LANGUAGE=fr (translations.windows_de, _fr); in
// any other language the texts stay English.
TEST(Translations, WindowsFollowTheUsersLanguage) {
    struct Row {
        const char* language;
        const char* housekeeping;  // a command of the menu
        const char* configure;     // a sub-menu
        const char* insertCd;      // a message box of the model
        const char* error;         // its caption
        const char* helpTitle;     // the help's index
        const char* tabStripHelp;  // the page the tab strip opens
        const char* cueFault;      // a fault of a cue sheet, found below the views, around a file's name
    };
    const Row rows[] = {
        {"de", "Aufräumen", "Einstellungen", "Bitte eine CD einlegen", "Fehler", "Karvo CD Hilfe",
         "qrc:/help/de/tabstrip.html",
         "Zeile 2 des Cue-Sheets: Help ist eine MP3-Datei; nur BINARY-, MOTOROLA-, WAVE-, AIFF- und FLAC-Dateien "
         "können abgespielt werden"},
        {"fr", "Nettoyage", "Configuration", "Veuillez insérer un CD", "Erreur", "Aide de Karvo CD",
         "qrc:/help/fr/tabstrip.html",
         "ligne 2 de la feuille cue : Help est un fichier MP3 ; seuls les fichiers BINARY, MOTOROLA, WAVE, AIFF et "
         "FLAC peuvent être lus"},
        {"", "Housekeeping", "Configure", "Please Insert A CD", "Error", "Karvo CD Help", "qrc:/help/tabstrip.html",
         "line 2 of the cue sheet: Help is an MP3 file; only BINARY, MOTOROLA, WAVE, AIFF and FLAC files can be "
         "played"},
    };
    const QByteArray language = qgetenv("LANGUAGE");
    const Row* row = &rows[2];
    for (const Row& r : rows)
        if (language == r.language) row = &r;
    SCOPED_TRACE("LANGUAGE=" + language.toStdString());
    EXPECT_EQ(installTranslations({QStringLiteral(KARVO_QM_DIR)}), row != &rows[2]);
    EXPECT_EQ(translationLanguage(), QString::fromLatin1(row->language));

    QMenu menu;
    fillMenu(menu, playerSystemMenu(true, false, false));
    EXPECT_EQ(actionText(menu, 1), QString::fromUtf8(row->housekeeping));
    EXPECT_EQ(actionText(menu, 2), QString::fromUtf8(row->configure));

    QtPrompts prompts;
    const auto [text, title] =
        shownBox([&] { prompts.messageBox("Please Insert A CD", "Error", MessageIcon::Exclamation); });
    EXPECT_EQ(text, QString::fromUtf8(row->insertCd));
    EXPECT_EQ(title, QString::fromUtf8(row->error));

    HelpViewer& help = HelpViewer::showIndex();
    EXPECT_EQ(help.browser()->documentTitle(), QString::fromUtf8(row->helpTitle));
    HelpViewer::showContext(kHelpTabStrip);
    EXPECT_EQ(help.page(), QString::fromUtf8(row->tabStripHelp));
    HelpViewer::quit();

    // Each language's run writes its own sheet: the runs go in parallel.
    const char* tmp = std::getenv("KARVO_TEST_TMP");
    const std::filesystem::path dir =
        std::filesystem::path(tmp ? tmp : "/tmp") / ("Translations.cue." + language.toStdString());
    std::filesystem::create_directories(dir);
    const std::string sheet = (dir / "fault.cue").string();
    std::ofstream(sheet) << "REM a file that cannot play\nFILE \"Help\" MP3\n";
    SystemClock clock;
    ImageDrive drive(clock);
    ChosenFile chosen(sheet);
    const auto [fault, faultTitle] = shownBox([&] { runDriveCommand(kCmdLoadImage, drive, chosen); });
    EXPECT_EQ(fault, QString::fromUtf8(row->cueFault));
    EXPECT_EQ(faultTitle, QString::fromUtf8(row->error));
}

// karvo --help in the user's language when the program has a translation
// for it, and exactly the English of helpText() otherwise.
TEST(Translations, ProgramHelpFollowsTheLocale) {
    struct Row {
        const char* environment;
        const char* keysHeading;  // empty: the English, whole
    };
    const Row rows[] = {
        {"LANG=C", ""},
        {"LANG=POSIX", ""},
        {"LANG=C.UTF-8", ""},
        {"LANG=en_GB.UTF-8", ""},
        {"LANG=C LANGUAGE=de", ""},  // a messages locale of C keeps the English, as with gettext
        {"LC_ALL=C LANG=de_DE.UTF-8", ""},
        {"LANG=de_DE.UTF-8", "Tasten des Hauptfensters:"},
        {"LANG=C LC_MESSAGES=fr_FR.UTF-8", "Touches de la fenêtre principale :"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.environment);
        const std::string command = std::string("env -i ") + r.environment + " " + KARVO_PROGRAM + " --help";
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0);
        if (!*r.keysHeading) {
            EXPECT_EQ(out, helpText());
            continue;
        }
        EXPECT_NE(out.find(std::string("\n") + r.keysHeading + "\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("Keys of the main window"), std::string::npos) << out;
        // The keys stay as they are typed, one a line as in the English.
        for (const CommandEntry& c : commandSpecs()) {
            if (c.key) {
                EXPECT_NE(out.find("\n  " + std::string(c.key) + " "), std::string::npos) << c.key;
            }
        }
    }
}

// A disc or a track named like a text of the program is shown by its name,
// and a song's words are read as they are sung.
TEST(Translations, NamesStayAsTheUserGaveThem) {
    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(KARVO_QM_DIR "/karvo_de.qm")));
    QCoreApplication::installTranslator(&german);
    test::WindowFixture f;
    auto named = std::make_unique<DiscRecord>();
    named->discKey = "201530";  // the fixture's disc
    named->artist = "Karvo CD";
    named->title = "No CD";
    ASSERT_TRUE(f.db.discCollection().insert(named));
    f.tick();
    ASSERT_TRUE(f.core->discLoaded());
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Karvo CD: No CD"));
    EXPECT_EQ(uiText("Karvo CD: No CD"), QStringLiteral("Karvo CD: Keine CD")) << "the same words as a text";
    f.window->setSungLineReader([] { return std::string("Stop"); });
    QAccessibleInterface* band = QAccessible::queryAccessibleInterface(f.window->facePart(FacePart::LyricBand));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->text(QAccessible::Value), QStringLiteral("Stop"));
    EXPECT_EQ(band->text(QAccessible::Name), QStringLiteral("Liedtext"));

    QtPrompts prompts;
    const auto [text, title] = shownBox([&] {
        prompts.namedMessageBox("Song already has a song file. Overwrite?", "Help", MessageIcon::Exclamation,
                                MessageButtons::YesNo);
    });
    EXPECT_EQ(title, QStringLiteral("Help"));
    EXPECT_EQ(text, QStringLiteral("Das Lied hat schon eine Lieddatei. Überschreiben?"));
    QCoreApplication::removeTranslator(&german);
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
