#pragma once
#include <QString>
#include <QWidget>

class QTextBrowser;

namespace karvo {

// Help contexts that windows open the help at.
enum HelpContext : int {
    kHelpTabStrip = 1,
    kHelpLyricsWindow = 25,
    kHelpProgramWindow = 75,
};

// The help page of a context, as a resource URL; the index for an unknown one.
// The pages are in the language of the program's translation
// (translationLanguage()); a page without a translation is in English.
QString helpPageUrl(int context);
QString helpIndexUrl();

// The one help window of the program, showing the pages compiled into the
// program. It opens on first use and stays until quit() or the user closes it.
// GUI thread only.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // Opens (or raises) the help window at the index (F1) or at a context.
    static HelpViewer& showIndex();
    static HelpViewer& showContext(int context);
    // Closes the help window if it is open.
    static void quit();
    // The open help window, or null.
    static HelpViewer* current();
    // Closes the help when `window` goes away, as the main, lyrics and
    // program windows do.
    static void closeWith(QWidget& window);

    // The page shown, as a resource URL.
    QString page() const;
    QTextBrowser* browser() const { return browser_; }

private:
    HelpViewer();
    ~HelpViewer() override;
    static HelpViewer& open(const QString& url);

    QTextBrowser* browser_;
};

}  // namespace karvo
