#include "platform/ui/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace karvo {
namespace {

QString& installedLanguage() {
    static QString language;
    return language;
}

// A messages locale of C or POSIX keeps the English whatever LANGUAGE
// lists, as gettext reads them: scripts and tests that set LANG=C compare
// the English output.
bool asksForPlainTexts() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty()) continue;
        return value == "C" || value == "POSIX";
    }
    return false;
}

}  // namespace

QStringList translationFolders() {
    const QDir app(QCoreApplication::applicationDirPath());
    // The build puts the program in build/src/app and the translations in build/translations.
    return {app.filePath(QStringLiteral("../share/karvo-cd/translations")),
            app.filePath(QStringLiteral("../../translations"))};
}

bool installTranslations(const QStringList& folders) {
    if (asksForPlainTexts()) return false;
    const QLocale locale;
    // Kept by the application for the rest of the run.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    for (const QString& folder : folders) {
        auto* own = new QTranslator(QCoreApplication::instance());
        if (own->load(locale, QStringLiteral("karvo"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(own);
            installedLanguage() = QLocale(own->language()).name().section(u'_', 0, 0);
            return true;
        }
        delete own;
    }
    return false;
}

QString translationLanguage() { return installedLanguage(); }

}  // namespace karvo
