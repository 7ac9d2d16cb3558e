#pragma once
#include <QString>
#include <QStringList>

namespace karvo {

// The folders the program's translations (karvo_<lang>.qm) are looked for in,
// first found first: beside the installed program (../share/karvo-cd/translations)
// and, for a run from the build tree, the build's translations folder.
QStringList translationFolders();

// Installs the program's translation for the user's languages (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG, as Qt reads them) from the first folder that has
// one, and Qt's own qtbase translation when the system has it. English needs
// none, and a messages locale of C or POSIX (the first of LC_ALL,
// LC_MESSAGES and LANG that is set) keeps it whatever LANGUAGE lists, as
// gettext does. Returns whether the program's translation was found. GUI
// thread, after the application object exists.
bool installTranslations(const QStringList& folders = translationFolders());

// The language of the program's translation that installTranslations
// installed ("de", "fr"), or empty: the program speaks English. The help
// pages follow it. GUI thread.
QString translationLanguage();

}  // namespace karvo
