/*
 * Shows the built-in help pages in a single window that is created on demand and deletes itself
 * when closed. A topic number or the index becomes a page address in the program's language if
 * that page exists, otherwise in English, and open() shows it in the current viewer or a new one.
 * The shared QPointer is how the static methods find the window.
 */
#include "platform/ui/help_viewer.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/translations.h"
#include "platform/ui_text.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Resources of a static library need an explicit start-up call; it lives
// outside the namespace because the macro declares a global function.
static void initHelpResources() { Q_INIT_RESOURCE(help); }

namespace karvo {
namespace {

// Turns null by itself when the viewer is deleted, so the next open() builds a new one.
QPointer<HelpViewer>& instance() {
    static QPointer<HelpViewer> viewer;
    return viewer;
}

constexpr int kWidth = 560;  // about 80 characters of body text
constexpr int kHeight = 480;

// The English pages are in /help, their translations in /help/<language>.
const QString kPages = QStringLiteral("/help/");

// A page in the language of the program's translation, when there is one.
QString pageUrl(const QString& name) {
    // Must come before QFile::exists() below, which finds no page until the resources are
    // registered.
    initHelpResources();
    const QString language = translationLanguage();
    // For "de" and "lyrics.html" this looks for :/help/de/lyrics.html and otherwise falls back to
    // qrc:/help/lyrics.html.
    const QString translated = kPages + language + u'/' + name;
    return QStringLiteral("qrc:") +
           (!language.isEmpty() && QFile::exists(u':' + translated) ? translated : kPages + name);
}

// Links lead from page to page within one language; a page that language
// lacks is shown in English.
class HelpBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        QUrl url = name;
        // A link to a missing /help/de/program.html loads /help/program.html instead. Other
        // resources keep their address.
        if (type == QTextDocument::HtmlResource && url.scheme() == u"qrc" && !QFile::exists(u':' + url.path()))
            url.setPath(kPages + url.fileName());
        return QTextBrowser::loadResource(type, url);
    }
};

}  // namespace

QString helpIndexUrl() { return pageUrl(QStringLiteral("index.html")); }

QString helpPageUrl(int context) {
    switch (context) {
        case kHelpTabStrip:
            return pageUrl(QStringLiteral("tabstrip.html"));
        case kHelpLyricsWindow:
            return pageUrl(QStringLiteral("lyrics.html"));
        case kHelpProgramWindow:
            return pageUrl(QStringLiteral("program.html"));
        default:
            return helpIndexUrl();
    }
}

HelpViewer::HelpViewer() : browser_(new HelpBrowser(this)) {
    initHelpResources();
    // The viewer must therefore be created with new, as open() does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(uiText(KARVO_TEXT("karvo", "Karvo CD Help")));
    auto* contents = new QPushButton(uiText(KARVO_TEXT("karvo", "Contents")), this);
    auto* back = new QPushButton(uiText(KARVO_TEXT("karvo", "Back")), this);
    connect(contents, &QPushButton::clicked, browser_, &QTextBrowser::home);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    // backwardAvailable() has not been emitted yet, so the first state is set by hand.
    back->setEnabled(false);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    resize(kWidth, kHeight);
}

HelpViewer::~HelpViewer() = default;

HelpViewer& HelpViewer::open(const QString& url) {
    auto& viewer = instance();
    if (!viewer) {
        viewer = new HelpViewer;
        // The first page set becomes the browser's home, so the index is loaded even when another
        // page is wanted: Contents then leads to it, and Back does too.
        viewer->browser_->setSource(QUrl(helpIndexUrl()));
    }
    if (viewer->page() != url) viewer->browser_->setSource(QUrl(url));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return *viewer;
}

HelpViewer& HelpViewer::showIndex() { return open(helpIndexUrl()); }
HelpViewer& HelpViewer::showContext(int context) { return open(helpPageUrl(context)); }

HelpViewer* HelpViewer::current() { return instance().data(); }

void HelpViewer::quit() {
    if (auto& viewer = instance()) {
        // With WA_DeleteOnClose, close() leaves the deletion to the event loop, which may not run
        // again at exit; the delete makes sure the viewer is gone on return.
        viewer->close();
        delete viewer.data();
    }
}

void HelpViewer::closeWith(QWidget& window) {
    // The viewer has no parent and would otherwise outlive `window`.
    QObject::connect(&window, &QObject::destroyed, [] { quit(); });
}

QString HelpViewer::page() const { return browser_->source().toString(); }

}  // namespace karvo
