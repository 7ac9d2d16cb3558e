#pragma once
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <memory>

#include "platform/profile.h"
#include "platform/ui/canvas.h"
#include "player/player_fixture.h"
#include "player/ui/main_window.h"
#include "resources/bitmaps.h"
#include "support/temp_dir.h"

namespace karvo::test {

// Prompts whose file chooser answers from a script.
class FilePrompts final : public Prompts {
public:
    std::optional<std::string> file;
    std::vector<std::string> asked;  // "caption|filter" of each chooser, "caption: text" of each box
    void beep() override {}
    MessageResult messageBox(std::string_view text, std::string_view caption, MessageIcon, MessageButtons) override {
        asked.push_back(std::string(caption) + ": " + std::string(text));
        return MessageResult::Ok;
    }
    std::optional<std::string> inputText(std::string_view, std::string_view, std::string_view) override {
        return std::nullopt;
    }
    std::optional<std::string> openFile(std::string_view caption, std::string_view filter) override {
        asked.push_back(std::string(caption) + "|" + std::string(filter));
        return file;
    }
};

// The real window over a core that plays a synthetic disc on a manual clock.
// The window is shown (offscreen) at a client size of 560 x 200.
struct WindowFixture {
    explicit WindowFixture(std::vector<int> seconds = {20, 15, 30}) : WindowFixture(nullptr, seconds) {}
    // Over `other` instead of a synthetic disc when it is given.
    explicit WindowFixture(std::unique_ptr<Drive> other, std::vector<int> seconds = {})
        : dir(freshTestDir()), winIni((dir / "WIN.INI").string()) {
        if (!other) {
            auto d = SyntheticDisc::withSeconds(seconds);
            drive = d.get();
            other = std::move(d);
        }
        cd = std::make_unique<CdDriver>(std::move(other), std::make_unique<NullSink>(clock), clock);
        files.stored.autoplayUnrecognized = false;
        files.stored.windowRight = files.stored.windowLeft + kWidth;
        files.stored.windowHeights.fill(kHeight);
        addProgramBitmaps(bitmaps, 1);
        window = std::make_unique<MainWindow>(bitmaps, prompts, winIni);
        core = std::make_unique<PlayerCore>(*cd, db, files, *window, corePrompts, random);
        core->setLyricsSource(&lyrics);
        window->attach(*core, *cd);
        EXPECT_TRUE(core->setUp().ok);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->settleGeometry();
        // The client size the tests' coordinates are for, whatever frame the platform adds.
        window->resize(kWidth, kHeight);
        flush();
    }
    ~WindowFixture() {
        window->hide();
        core.reset();
        cd->cdClose();
    }

    void flush() { QApplication::processEvents(); }
    void tick(int count = 1) {
        for (int i = 0; i < count; ++i) {
            clock.advanceMs(kTickMs);
            cd->settle();
            core->tick();
            window->afterTick();
            cd->settle();
            // The idle work's slider step, as the program runs it between ticks.
            if (core->discLoaded() && core->order().hasCurrent())
                window->showTrackPosition(core->order().currentTrack(), core->disc(), cd->cdGetPosition());
        }
        flush();
    }
    // Reads the disc, then plays from the first node.
    void playing() {
        tick();
        core->playPause();
        cd->settle();
        tick();
    }
    void advanceMs(int64_t ms) {
        clock.advanceMs(ms);
        cd->settle();
    }
    // The face as shown, after any pending repaint.
    QImage face() {
        window->repaint();
        flush();
        return window->face();
    }
    void press(int x, int y) { QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(x, y)); }
    void release(int x, int y) { QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(x, y)); }
    void click(int x, int y) {
        press(x, y);
        release(x, y);
        cd->settle();
    }
    void moveTo(int x, int y) {
        // QTest::mouseMove sends no button state; a drag needs it.
        QMouseEvent e(QEvent::MouseMove, QPointF(x, y), window->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &e);
    }

    static constexpr int kWidth = 560;
    static constexpr int kHeight = 200;

    std::filesystem::path dir;
    ProfileFile winIni;
    ManualClock clock;
    SyntheticDisc* drive = nullptr;
    std::unique_ptr<CdDriver> cd;
    Database db;
    MemoryFiles files;
    FilePrompts prompts;
    OkPrompts corePrompts;
    FixedRandom random{7};
    FakeLyrics lyrics;
    BitmapStore bitmaps;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<PlayerCore> core;
};

}  // namespace karvo::test
