/*
 * Drives the one help window through HelpViewer's static functions: showIndex() and showContext()
 * open it or turn it to another page, current() tells whether it exists, and quit() ends it. The
 * window belongs to the process and not to a test, so the fixture quits it after each one. Pages
 * are Qt resources, addressed as qrc:/help/ by the viewer and read as :/help/ where a test needs
 * their source.
 */
#include "platform/ui/help_viewer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <memory>

namespace karvo {
namespace {

class HelpViewerTest : public ::testing::Test {
protected:
    // Runs after tests that closed the viewer themselves too, which works because quit() does
    // nothing when no window is open.
    void TearDown() override { HelpViewer::quit(); }
};

// Taken from the loaded document, so it shows which content arrived, while page() gives the
// address asked for. The two can differ, as the last test shows.
QString titleOf(const HelpViewer& viewer) {
    return viewer.browser()->document()->metaInformation(QTextDocument::DocumentTitle);
}

TEST_F(HelpViewerTest, OpensTheIndexAndEachContextsPage) {
    struct Case {
        int context;  // 0: the index (F1)
        const char* page;
        const char* title;
    };
    // The rows run in order on the same window. The second index row therefore checks the way back
    // from another page, and the last one the fallback for an unknown number.
    const Case cases[] = {
        {0, "qrc:/help/index.html", "Karvo CD Help"},
        {kHelpTabStrip, "qrc:/help/tabstrip.html", "The tab strip"},
        {kHelpLyricsWindow, "qrc:/help/lyrics.html", "The lyrics window"},
        {kHelpProgramWindow, "qrc:/help/program.html", "The program window"},
        {0, "qrc:/help/index.html", "Karvo CD Help"},
        {999, "qrc:/help/index.html", "Karvo CD Help"},  // unknown context: the index
    };
    HelpViewer* first = nullptr;
    for (const auto& c : cases) {
        HelpViewer& v = c.context == 0 ? HelpViewer::showIndex() : HelpViewer::showContext(c.context);
        if (!first) first = &v;
        EXPECT_EQ(&v, first) << "one help window for the whole program";
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(v.page(), QString::fromLatin1(c.page)) << "context " << c.context;
        EXPECT_EQ(titleOf(v), QString::fromLatin1(c.title)) << "context " << c.context;
    }
}

TEST_F(HelpViewerTest, EveryLinkOfTheIndexLeadsToAPageThatLinksBack) {
    // Only names the resource. Opening it has to wait until showIndex() has run.
    QFile index(QStringLiteral(":/help/index.html"));
    HelpViewer::showIndex();  // makes sure the pages are registered
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    // Matches plain lower-case page names with the quote right after .html. A link with an anchor
    // or a full address is passed over.
    QRegularExpression link(QStringLiteral("href=\"([a-z]+\\.html)\""));
    int pages = 0;
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(1);
        QFile page(QStringLiteral(":/help/") + name);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString body = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(body.contains(QStringLiteral("href=\"index.html\""))) << name.toStdString();
        EXPECT_TRUE(body.contains(QStringLiteral("<title>"))) << name.toStdString();
        ++pages;
    }
    // Keeps the test from passing when the pattern matches nothing. It counts links, so a page
    // linked twice counts twice.
    EXPECT_GE(pages, 10)
        << "main window, tab strip, lyrics, timing, syllables, program, database, CD info, skip, colours";
}

TEST_F(HelpViewerTest, ClosesWhenAskedAndWithTheWindowThatOpenedIt) {
    HelpViewer::showIndex();
    ASSERT_NE(HelpViewer::current(), nullptr);
    HelpViewer::quit();
    EXPECT_EQ(HelpViewer::current(), nullptr);
    HelpViewer::quit();  // nothing open: nothing happens

    auto owner = std::make_unique<QWidget>();
    // Set up before any viewer exists, so the tie must hold for a window opened later.
    HelpViewer::closeWith(*owner);
    HelpViewer::showContext(kHelpLyricsWindow);
    ASSERT_NE(HelpViewer::current(), nullptr);
    // Destroying the owner ends the viewer at once; no event loop runs before the next check.
    owner.reset();
    EXPECT_EQ(HelpViewer::current(), nullptr);

    // Reopened after a quit, it starts afresh.
    EXPECT_EQ(HelpViewer::showContext(kHelpProgramWindow).page(), QStringLiteral("qrc:/help/program.html"));
}

// A page that a language's folder lacks is shown in English; links go on
// within that folder.
TEST_F(HelpViewerTest, APageMissingInALanguageIsShownInEnglish) {
    HelpViewer& v = HelpViewer::showIndex();
    v.browser()->setSource(QUrl(QStringLiteral("qrc:/help/xx/main.html")));
    EXPECT_EQ(titleOf(v), QStringLiteral("The main window"));
    // The address stays in the xx folder although the content is English, so a relative link such
    // as index.html resolves to qrc:/help/xx/index.html.
    EXPECT_EQ(v.page(), QStringLiteral("qrc:/help/xx/main.html"));
}

}  // namespace
}  // namespace karvo
