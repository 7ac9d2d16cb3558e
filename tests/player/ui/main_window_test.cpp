/*
 * Runs the main window on simulated drives and checks what a user sees and does: pixels of the
 * face, places of the controls, mouse and key input, menus, and what a screen reader is told.
 * Input goes to the real widgets or through runCommand(), and the result is read from the core,
 * the drive, the settings or a picture of the window. Since time moves by hand, the usual order is
 * an action, then settle() on the drive, then tick() for the core and the face to follow, then the
 * checks; flush() comes before looking at painting. Three ticks make one second. Prompts, the
 * volume dialog and the mixer start are replaced by hooks that record or answer in place of a
 * user.
 */
#include <gtest/gtest.h>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

#include "device/disc_time.h"

#include "cd/image_drive.h"
#include "controls/face_reading.h"
#include "controls/main_face.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/system_menu.h"
#include "player/command_line.h"
#include "player/commands.h"
#include "player/ui/window_fixture.h"
#include "resources/menus.h"

namespace karvo::test {
namespace {

// Compared exactly, so a pixel blended with its neighbours would not count as lit.
const QColor kLit(0, 255, 255);

// The columns of the display where a lit dot shows.
std::pair<int, int> litColumns(const QImage& face) {
    // Both values stay -1 when no dot is lit, which the tests use as the sign of a blank display.
    int first = -1, last = -1;
    for (int x = 4; x < 104; ++x)
        for (int y = 5; y < 25; ++y)
            if (face.pixelColor(x, y) == kLit) {
                if (first < 0) first = x;
                last = x;
                // One lit dot settles the column. As x rises, last ends at the rightmost lit
                // column.
                break;
            }
    return {first, last};
}

TEST(MainWindowFace, FixedFaceAtItsPlaces) {
    WindowFixture f;
    const QImage face = f.face();
    const int W = f.window->width(), H = f.window->height();
    // The places below are given in pixels for this size, so another size ends the test here and
    // not in a row of misleading colour errors.
    ASSERT_EQ(W, WindowFixture::kWidth);
    ASSERT_EQ(H, WindowFixture::kHeight);
    struct Case {
        int x, y;
        QColor want;
        const char* what;
    } cases[] = {
        {4, 3, QColor(128, 128, 128), "display frame"},
        {50, 27, Qt::white, "display frame's white edge"},
        {6, 5, QColor(0, 128, 128), "an unlit dot at the display's first cell"},
        {8, 5, Qt::black, "between dots"},
        {0, 34, Qt::white, "line under the display"},
        {W - 1, H - 39, Qt::white, "line over the buttons"},
        {200, 77, QColor(128, 128, 128), "the 2-pixel line at 78 covers 77"},
        {200, 78, QColor(128, 128, 128), "and 78"},
        {200, 79, QColor(192, 192, 192), "but not 79"},
    };
    for (const Case& c : cases) EXPECT_EQ(face.pixelColor(c.x, c.y), c.want) << c.what << " at " << c.x << "," << c.y;
}

TEST(MainWindowFace, TimeIsCentredOn53) {
    WindowFixture f({245, 30});
    f.playing();
    f.tick(4);  // the "PLAYING" status word is gone
    // The word may need a few more ticks to go; the limit of 20 keeps the test from hanging if it
    // stays.
    for (int i = 0; i < 20 && f.core->statusActive(); ++i) f.tick();
    // Moves play to 64.8 s into the track. Hundredths times 10 are milliseconds: from 2.00 s the
    // clock would advance 64800 - 2000 = 62800 ms. The tick that follows adds a third of a second
    // and brings the time past 1:05.
    f.advanceMs(64800 - positionToHundredths(f.cd->cdGetPosition()) * 10);
    f.tick();
    ASSERT_EQ(f.core->shownTime().substr(0, 3), "1:0");
    // "1:05" is 47 pixels wide, so it starts at 53 - 23 raised to the dot pitch: x 30.
    const std::string shown = f.core->shownTime();
    ASSERT_EQ(face::displayTextWidth(shown), 47);
    // The expected display is drawn with the same face functions at a fixed x of 30, so the
    // comparison tests where the window puts the text, not the shapes of the digits.
    MemoryBitmap want(WindowFixture::kWidth, WindowFixture::kHeight, colors::kLightGrey, &f.bitmaps);
    face::paintDisplayBackground(want.canvas(), 6, 5, 98, 20);
    face::drawDisplayText(want.canvas(), 30, 5, shown, true, 99);
    const QImage got = f.face();
    int wrong = 0;
    for (int y = 5; y < 25; ++y)
        for (int x = 6; x < 99; ++x) wrong += got.pixelColor(x, y) != want.image().pixelColor(x, y);
    EXPECT_EQ(wrong, 0) << "pixels of the display that differ from " << shown << " drawn at x 30";
    const auto [first, last] = litColumns(got);
    // The text covers x 30 to 76, so lit dots outside that range would be left from something
    // drawn earlier.
    EXPECT_GE(first, 30);
    EXPECT_LT(last, 30 + 47);
}

// Once nothing plays, no time is left on the display, also after a full repaint.
TEST(MainWindowFace, DisplayIsBlankAfterTheDrawerOpensAndAfterTheOrderEnds) {
    struct Case {
        const char* what;
        std::function<void(WindowFixture&)> act;
    };
    const Case cases[] = {
        {"drawer opened", [](WindowFixture& f) { f.window->runCommand(kCmdEject); }},
        {"order ended",
         [](WindowFixture& f) {
             // 400 ticks are about 133 s, twice the 65 s of the disc; the loop stops as soon as
             // the order has no current node.
             for (int i = 0; i < 400 && f.core->order().hasCurrent(); ++i) f.tick();
             EXPECT_FALSE(f.core->order().hasCurrent()) << "the disc played to its end";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowFixture f({20, 15, 30});
        f.playing();
        // 30 ticks are 10 s, so the 20 s first track is still playing when the time is looked at.
        f.tick(30);  // the status word is gone and the time shows
        ASSERT_FALSE(f.core->shownTime().empty());
        // Without these two checks a display that showed nothing from the start would pass the
        // test for blankness.
        ASSERT_NE(litColumns(f.face()).first, -1) << "the time is lit";
        c.act(f);
        f.tick(30);
        // The new height makes the window draw its whole face again, so a time still held by the
        // core would come back even if the display had been cleared once.
        f.window->resize(WindowFixture::kWidth, WindowFixture::kHeight + 10);  // a full repaint
        f.flush();
        const auto [first, last] = litColumns(f.face());
        EXPECT_EQ(first, -1) << "lit from x " << first << " to " << last << "; shown time \"" << f.core->shownTime()
                             << "\"";
    }
}

TEST(MainWindowFace, TheBandGoesStraightToTheWindowOnlyWhereItChanged) {
    WindowFixture f;
    const Rect b = f.window->faceLayout().lyricBand;
    const QRect band(b.left, b.top, b.width(), b.height());
    ASSERT_FALSE(band.isEmpty());
    std::vector<QRect> painted;  // the clip of each call, in window pixels
    // The painter returns the area it covered, which tells the window that the band has a picture.
    f.window->setLyricBandPainter([&](Canvas& c, const QRect& area) {
        // The clip is recorded and not the area argument, because the clip is what limits the
        // pixels that really change.
        painted.push_back(c.painter().clipBoundingRect().toAlignedRect());
        c.painter().fillRect(area, Qt::red);
        return area;
    });
    f.window->repaintLyricBand(QRegion());
    f.flush();
    ASSERT_FALSE(painted.empty());
    // An empty region normally means no change, but no picture has been shown yet, so the whole
    // band is painted. The last call is checked, as the flush may paint more than once.
    EXPECT_EQ(painted.back(), band) << "the first picture is shown whole";
    painted.clear();
    const QRect changed(10, 2, 20, 5);  // in band pixels
    f.window->repaintLyricBand(QRegion(changed));
    f.flush();
    ASSERT_EQ(painted.size(), 1u);
    // The caller gives the change in band pixels and the painting is in window pixels: (10, 2)
    // moves by the band's top left corner, while the size of 20 by 5 stays.
    EXPECT_EQ(painted[0], changed.translated(band.topLeft()));
    painted.clear();
    f.window->repaintLyricBand(QRegion());
    f.flush();
    EXPECT_TRUE(painted.empty()) << "an unchanged picture is not shown again";
    // grab() paints the window again and with it the band, so it has to come after the check that
    // painted is empty.
    const QImage shown = f.window->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(band.center())), QColor(Qt::red));
    EXPECT_NE(QColor(f.face().pixel(band.center())), QColor(Qt::red)) << "the face keeps no band picture";
    // No song shows: the face's own band area is shown.
    f.window->setLyricBandPainter([](Canvas&, const QRect&) { return QRect(); });
    f.window->update();
    f.flush();
    EXPECT_EQ(f.window->grab().toImage().pixel(band.center()), f.face().pixel(band.center()));
}

TEST(MainWindowLayout, ChildrenAndSlidersAtTheirPlaces) {
    WindowFixture f;
    const int w = f.window->width(), h = f.window->height();
    // At the width of 560 the split falls on 420: the playlist slider takes 0 to 420 and the track
    // slider the remaining 140.
    const int split = static_cast<int>(std::lround(w * 0.75));
    struct Case {
        // Neighbouring buttons share a pixel column: PREV covers 5 to 74 and PLAY starts at 74,
        // PLAY ends at 143 where STOP starts, and STOP ends at 178 where NEXT starts. Where a
        // rectangle is built with a height of 1, the height is not under test.
        QRect got, want;
        const char* what;
    } cases[] = {
        {f.window->button(ButtonId::Prev)->geometry(), QRect(5, h - 34, 70, 30), "PREV"},
        {f.window->button(ButtonId::Play)->geometry(), QRect(74, h - 34, 70, 30), "PLAY"},
        {f.window->button(ButtonId::Stop)->geometry(), QRect(143, h - 34, 36, 30), "STOP"},
        {f.window->button(ButtonId::nextBelow)->geometry(), QRect(178, h - 34, 70, 30), "NEXT"},
        {f.window->button(ButtonId::Repeat)->geometry(), QRect(w - 42, 3, 38, 24), "REPEAT"},
        {QRect(f.window->trackList()->x(), f.window->trackList()->y(), f.window->trackList()->width(), 1),
         QRect(109, 2, w - 222, 1), "track list"},
        {QRect(f.window->modeButton().rect().left, f.window->modeButton().rect().top, 64, 24),
         QRect(w - 109, 3, 64, 24), "mode button"},
        {QRect(f.window->playlistSlider().x(), f.window->playlistSlider().y(), f.window->playlistSlider().width(), 1),
         QRect(0, 51, split, 1), "playlist slider"},
        {QRect(f.window->trackSlider().x(), f.window->trackSlider().y(), f.window->trackSlider().width(), 1),
         QRect(split, 51, w - split, 1), "track slider"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    // Qt keeps the minimum size without the frame, but the limit of 295 by 147 is for the window
    // with it, so the frame is added back before comparing.
    const QSize frame = f.window->frameGeometry().size() - f.window->size();
    EXPECT_EQ(f.window->minimumSize() + frame, QSize(295, 147)) << "the window with its frame";
}

TEST(MainWindowMouse, ThumbDropResumesThere) {
    WindowFixture f({20, 15, 30});
    f.playing();
    // The track slider: x 420, 140 wide; its ruler 430..550 holds 20 s.
    const TrackSlider& t = f.window->trackSlider();
    ASSERT_EQ(t.x(), 420);
    // The press has to land on the thumb to begin a drag, so its place is asked for and not
    // written as a number.
    const int from = t.thumbX();
    f.press(from, 45);
    EXPECT_TRUE(t.dragging());
    f.moveTo(460, 45);
    // x 490 is 60 pixels into a ruler of 120, half of the 20 s track.
    f.moveTo(490, 45);
    f.release(490, 45);
    f.cd->settle();
    EXPECT_FALSE(t.dragging());
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(1, 0, 10, 0)) << "half of 20 s";

    // The playlist slider: 0..420, ruler 10..410 holds 65 s; x 330 is 52 s: track 3 at 17 s.
    const PlaylistSlider& p = f.window->playlistSlider();
    f.press(p.thumbX(), 45);
    // 320 pixels into a ruler of 400 is 0.8 of 65 s, so 52 s. Tracks 1 and 2 take 35 s of that,
    // which leaves 17 s in track 3.
    f.moveTo(330, 45);
    f.release(330, 45);
    f.cd->settle();
    EXPECT_EQ(f.cd->cdGetPosition(), makePosition(3, 0, 17, 0));
}

TEST(MainWindowMouse, ClicksBesideTheThumbs) {
    WindowFixture f({20, 15, 30});
    f.playing();
    // Six seconds in, going back two does not run into the start of the track, and the thumb has
    // moved away from the left end.
    f.advanceMs(6000);
    f.tick();
    ASSERT_EQ(f.core->order().currentTrack(), 1);
    const int before = f.cd->cdGetPosition().seconds();
    f.click(f.window->trackSlider().thumbX() - 8, 45);  // left of the track thumb: two seconds back
    EXPECT_EQ(f.cd->cdGetPosition().seconds(), before - 2);
    f.click(400, 45);  // right of the playlist thumb: NEXT
    f.tick();
    EXPECT_EQ(f.core->order().currentTrack(), 2);
    // Track 2 has played for only one tick, less than two seconds, so PREV goes to track 1 and
    // does not restart track 2. The thumb stands near x 133 by now, well right of the click.
    f.click(12, 45);  // left of it, inside the ruler: PREV
    f.tick();
    EXPECT_EQ(f.core->order().currentTrack(), 1);
}

TEST(MainWindowMouse, PausedIgnoresSlidersButNotTheRest) {
    WindowFixture f({20, 15, 30});
    f.playing();
    f.core->playPause();  // pause
    f.cd->settle();
    ASSERT_TRUE(f.core->paused());
    // The same click is NEXT in a playing window, so the unchanged track shows that the pause
    // blocks it.
    f.click(400, 45);
    f.tick();
    EXPECT_EQ(f.core->order().currentTrack(), 1) << "NEXT by the slider while paused";
    const bool elapsed = f.core->elapsedMode();
    f.click(50, 15);
    EXPECT_NE(f.core->elapsedMode(), elapsed) << "the time display still toggles";
    const Rect m = f.window->modeButton().rect();
    f.click(m.right - 5, m.top + 5);  // right third: shuffle
    f.tick();
    EXPECT_EQ(f.core->modeState(), ModeState::Shuffle);
    const QImage shown = f.face().copy(m.left, m.top, 64, 24);
    // QImage compares unequal when the formats differ in their pixel data, so the bitmap is
    // brought to the format of the face first.
    EXPECT_EQ(shown, f.bitmaps.find("SHUFFLE")->copy(0, 0, 64, 24).convertToFormat(shown.format()))
        << "the mode picture changes at once";
}

TEST(MainWindowButtons, HeldButtonsShowTheirPressedFace) {
    WindowFixture f;
    f.tick();
    QWidget* play = f.window->button(ButtonId::Play);
    // Both this picture and the one cut from the bitmap are converted to one format, so that the
    // comparison is about colours alone.
    auto face = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    auto half = [&](const char* name, int top) {
        // A button bitmap holds two images of 70 by 30, the raised one above the pressed one, so
        // top is 0 or 30.
        return f.bitmaps.find(name)->copy(0, top, 70, 30).convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(face(play), half("PLAY", 0));
    QTest::mousePress(play, Qt::LeftButton, {}, QPoint(35, 15));
    EXPECT_EQ(face(play), half("PLAY", 30)) << "held down: the lower image";
    // Letting go inside the button is what counts as the click, so the command runs here and the
    // face changes to PLAYING after the tick.
    QTest::mouseRelease(play, Qt::LeftButton, {}, QPoint(35, 15));
    f.cd->settle();
    f.tick();
    EXPECT_EQ(f.window->buttonBitmap(ButtonId::Play), "PLAYING");
    EXPECT_EQ(face(play), half("PLAYING", 0));

    // The repeat button sinks: its face moves two pixels in and its ring 2 turns light grey.
    QWidget* repeat = f.window->button(ButtonId::Repeat);
    const QImage raised = face(repeat);
    EXPECT_EQ(raised.pixelColor(2, 2), Qt::white);
    QTest::mousePress(repeat, Qt::LeftButton, {}, QPoint(19, 12));
    EXPECT_EQ(face(repeat).pixelColor(2, 2), QColor(192, 192, 192));
    QTest::mouseRelease(repeat, Qt::LeftButton, {}, QPoint(19, 12));
    f.tick();
    EXPECT_EQ(f.window->buttonBitmap(ButtonId::Repeat), "REPEAT");
}

TEST(MainWindowMouse, VolumeDragSetsBothChannels) {
    WindowFixture f;
    const int w = f.window->width(), h = f.window->height();
    const int cx = w - 22, cy = h - 22;
    struct Case {
        int x, y;
        // The low and the high 16 bits are the two channels. Multiplying by 65537 copies a level
        // into both: 32768 * 65537 is 0x80008000.
        uint32_t want;
        const char* where;
    } cases[] = {
        {cx, cy - 12, 32768u * 65537u, "straight up"},
        {cx + 1, cy + 12, 65535u * 65537u, "down, right of the centre"},
        {cx - 1, cy + 12, 0, "down, left of the centre"},
    };
    for (const Case& c : cases) {
        f.press(cx, cy);
        f.moveTo(c.x, c.y);
        // Checked before the button is let go: the volume follows the drag and does not wait for
        // its end.
        EXPECT_EQ(f.cd->cdGetVolume(), c.want) << c.where;
        f.release(c.x, c.y);
    }
}

TEST(MainWindowMouse, SplitDragMovesTheSliders) {
    WindowFixture f;
    f.tick();
    f.press(420, 55);
    f.moveTo(280, 55);
    f.release(280, 55);
    // 280 of 560 pixels is 0.5. The setting holds a fraction of the width, not a pixel position.
    EXPECT_DOUBLE_EQ(f.core->settings().sliderSplit, 0.5);
    EXPECT_EQ(f.window->playlistSlider().width(), 280);
    EXPECT_EQ(f.window->trackSlider().x(), 280);
    f.press(280, 55);
    f.moveTo(10, 55);  // outside 30..w-30: no change
    f.release(10, 55);
    EXPECT_DOUBLE_EQ(f.core->settings().sliderSplit, 0.5);
}

TEST(MainWindowGeometry, ResizeStoresTheHeightOfTheShownPartCount) {
    WindowFixture f({20, 15, 30});
    // The lyrics double reports two timed parts for track 1, but the file name set below is needed
    // as well before play loads them.
    f.lyrics.timedParts[1] = 2;
    f.tick();
    std::strcpy(f.core->disc().track(1).file, "SONG1.KCD");
    f.core->playPause();
    f.cd->settle();
    f.tick();
    // The height is stored by the number of parts shown, so the resize below tests entry 2 only if
    // this holds.
    ASSERT_EQ(f.core->disc().track(1).partCount, 2);
    f.tick(2);
    const auto before = f.core->settings().windowHeights;
    f.window->resize(560, 260);
    f.flush();
    // A reference, so the checks after later window changes see the current settings.
    const auto& s = f.core->settings();
    const int frameHeight = f.window->frameGeometry().height();  // the height with the frame, as stored
    // Exactly one entry may change; the heights for other part counts are kept for when those are
    // shown.
    for (int i = 0; i < kWindowHeightCount; ++i)
        EXPECT_EQ(s.windowHeights[i], i == 2 ? frameHeight : before[i]) << "part count " << i;

    // Minimised and restored: the rectangle stays as the user left it.
    const int16_t left = s.windowLeft, top = s.windowTop, right = s.windowRight;
    f.window->showMinimized();
    f.flush();
    // The move happens while the window is minimised, so a window that stored it would overwrite
    // the user's place with this one.
    f.window->move(0, 0);
    f.window->showNormal();
    f.flush();
    EXPECT_EQ(s.windowLeft, left);
    EXPECT_EQ(s.windowTop, top);
    EXPECT_EQ(s.windowRight, right);
    EXPECT_EQ(s.windowHeights[2], frameHeight);
}

TEST(MainWindowMenu, OptionsAndTheirCheckMarks) {
    WindowFixture f;
    SystemMenu& menu = *f.window->systemMenu();
    for (int id : {kCmdReshuffleAtEnd, kCmdAutoplayUnrecognized}) {
        ASSERT_NE(menu.action(id), nullptr) << id;
        const bool was = menu.action(id)->isChecked();
        f.window->runCommand(id);
        const SettingsRecord& s = f.core->settings();
        // The mark in the menu and the stored setting are compared with each other as well as with
        // the old value, so a mark that toggles alone would fail.
        const bool now = id == kCmdReshuffleAtEnd ? s.reshuffleAtEnd : s.autoplayUnrecognized;
        EXPECT_NE(now, was) << id;
        EXPECT_EQ(f.window->systemMenu()->action(id)->isChecked(), now) << id;
    }
    // A synthetic drive is no virtual tray: the drive menu offers Eject.
    ASSERT_NE(menu.action(kCmdEject), nullptr);
    EXPECT_EQ(menu.action(kCmdLoadImage), nullptr);
    f.window->runCommand(kCmdEject);
    EXPECT_TRUE(f.cd->cdDoorOpen());
}

TEST(MainWindowMenu, VirtualTrayDriveCommands) {
    // Declared before the fixture, because the drive keeps to this clock and has to be gone before
    // the clock is.
    ManualClock trayClock;
    WindowFixture f(std::make_unique<ImageDrive>(trayClock));
    SystemMenu& menu = *f.window->systemMenu();
    // A virtual tray offers open, close and load in place of the single Eject entry.
    for (int id : {kCmdOpenDrawer, kCmdCloseDrawer, kCmdLoadImage}) EXPECT_NE(menu.action(id), nullptr) << id;
    EXPECT_EQ(menu.action(kCmdEject), nullptr);
    f.window->runCommand(kCmdOpenDrawer);
    EXPECT_TRUE(f.cd->cdDoorOpen());
    f.window->runCommand(kCmdCloseDrawer);
    EXPECT_FALSE(f.cd->cdDoorOpen());
    // The prompts double answers the file question with this path, which does not exist, so that
    // loading fails.
    f.prompts.file = (f.dir / "missing.cue").string();
    f.window->runCommand(kCmdLoadImage);
    // Stops the test if nothing was asked, since back() on an empty vector is undefined.
    ASSERT_FALSE(f.prompts.asked.empty());
    EXPECT_EQ(f.prompts.asked.back().substr(0, 7), "Error: ") << "a bad image is reported";
}

TEST(MainWindowMenu, AboutShowsTheCodeVersion) {
    WindowFixture f;
    f.window->runCommand(kCmdAbout);
    f.flush();
    TemplateDialog* about = nullptr;
    // The command returns without handing over the dialog, so it is searched for among the visible
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TemplateDialog*>(w); d && d->isVisible()) about = d;
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), "About Karvo CD");
    EXPECT_EQ(about->itemText(kAboutVersionId), "1.48");
    // A modeless dialog lets runCommand() return while it is open, which is why the checks above
    // can run.
    EXPECT_FALSE(about->isModal());
    about->close();
}

TEST(MainWindowMenu, MixerDefinedThenStartedWithoutAShell) {
    WindowFixture f;
    std::vector<QString> started;
    // The starter keeps the path and reports success through the comma operator; no program is
    // launched.
    f.window->setMixerStarter([&](const QString& p) { return started.push_back(p), true; });
    QTest::keyClick(f.window.get(), Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(started.empty()) << "no Mixer entry: nothing";

    // The path has spaces and a semicolon, which a shell would split into several words and
    // commands. One recorded start with the whole text shows that it goes through as a single
    // program name.
    f.prompts.file = "/opt/mixer tools/mix; rm -rf x";
    f.window->runCommand(kCmdDefineMixer);
    ASSERT_FALSE(f.prompts.asked.empty());
    EXPECT_EQ(f.prompts.asked.back().substr(0, 27), "Please Select Mixer Program");
    // The choice is kept in the ini file, from which Alt+M has to find it.
    EXPECT_EQ(f.winIni.getString("Karvo CD", "Mixer"), "/opt/mixer tools/mix; rm -rf x");
    QTest::keyClick(f.window.get(), Qt::Key_M, Qt::AltModifier);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], "/opt/mixer tools/mix; rm -rf x") << "the path as one program name";
}

TEST(MainWindowMenu, StageDisplayFromTheMenuF11AndADoubleClickOnTheBand) {
    WindowFixture f;
    int runs = 0;
    // The handler takes the place of the real command, so the three ways in are counted without
    // opening a display.
    f.window->setCommandHandler(kCmdStageDisplay, [&] { ++runs; });
    ASSERT_NE(f.window->systemMenu()->action(kCmdStageDisplay), nullptr) << "in the shown menu";
    f.window->systemMenu()->action(kCmdStageDisplay)->trigger();
    EXPECT_EQ(runs, 1) << "the menu";
    QTest::keyClick(f.window.get(), Qt::Key_F11);
    EXPECT_EQ(runs, 2) << "F11";
    // The two double clicks share their x and differ in height: y 100 is in the band, y 20 is
    // above it.
    QTest::mouseDClick(f.window.get(), Qt::LeftButton, {}, QPoint(f.window->width() / 3, 100));
    EXPECT_EQ(runs, 3) << "a double click on the band";
    QTest::mouseDClick(f.window.get(), Qt::LeftButton, {}, QPoint(f.window->width() / 3, 20));
    EXPECT_EQ(runs, 3) << "a double click above the band does nothing";
}

TEST(MainWindowMouse, KnobDoubleClickChoosesNoDeviceOnBareOk) {
    WindowFixture f;
    bool shown = false;
    // The script acts as the user when the dialog opens. It has run by the time the double click
    // returns, since shown is checked right after.
    f.window->setVolumeDialogScript([&](TemplateDialog& d) {
        shown = true;
        EXPECT_EQ(d.windowTitle(), "Volume Control");
        EXPECT_GE(d.stringCount(kVolumeListId), 1) << "the stream's own volume at least";
        // Index -1 leaves no row selected, and accepting that stores "-1" as the device.
        d.setCurrentIndex(kVolumeListId, -1);
        d.accept();
    });
    // Starts from a chosen device, so that "-1" afterwards can only come from the dialog.
    f.winIni.writeString("CD Audio", "Volume Device", "0");
    f.cd->cdSetVolume(0x80008000);
    const int w = f.window->width(), h = f.window->height();
    QTest::mouseDClick(f.window.get(), Qt::LeftButton, {}, QPoint(w - 20, h - 20));
    EXPECT_TRUE(shown);
    EXPECT_EQ(f.winIni.getString("CD Audio", "Volume Device"), "-1");
    // The knob shows what is heard and still turns it.
    EXPECT_EQ(f.cd->cdGetVolume(), 0x80008000u);
    const int cx = w - 22, cy = h - 22;
    f.press(cx, cy);
    f.moveTo(cx + 1, cy + 12);
    f.release(cx + 1, cy + 12);
    EXPECT_EQ(f.cd->cdGetVolume(), 65535u * 65537u);
}

// The keys drive the player as the buttons, the sliders and the knob do.
TEST(MainWindowKeys, KeysPlayStopSeekSkipRepeatAndTurnTheVolume) {
    WindowFixture f({20, 15, 30});
    f.window->activateWindow();
    // Shortcuts reach a window only while it is active, so the test waits for that before it sends
    // keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    f.playing();
    // Far enough into the track that Left does not stop at its start.
    f.advanceMs(6000);
    f.tick();
    // One step is 5 %, so ten from silence make 50 %, and the Up key then gives 55 %.
    f.cd->cdSetVolume(face::steppedVolume(0, +1) * 10);  // half way: ten steps up
    const uint32_t half = f.cd->cdGetVolume();
    struct Case {
        Qt::Key key;
        std::string expected;
        // A function and not a value, because it has to be read after the key has done its work.
        std::function<std::string()> actual;
    };
    auto seconds = [&] { return "at " + std::to_string(f.cd->cdGetPosition().seconds()) + " s"; };
    auto track = [&] { return "track " + std::to_string(f.core->order().currentTrack()); };
    auto repeat = [&] { return std::string(f.core->disc().repeat ? "repeat" : "no repeat"); };
    auto volume = [&] { return std::to_string(face::volumePercent(f.cd->cdGetVolume())) + " %"; };
    auto state = [&] {
        return std::string(!f.core->playStarted() ? "stopped" : f.core->paused() ? "paused" : "playing");
    };
    const int at = f.cd->cdGetPosition().seconds();
    ASSERT_EQ(volume(), "50 %");
    // The keys act on one player, so the order of the cases matters: Left undoes Right, and Page
    // Up leaves track 2 within its first two seconds, which is why it reaches track 1 and does not
    // restart track 2.
    const Case cases[] = {
        {Qt::Key_Right, "at " + std::to_string(at + 2) + " s", seconds},
        {Qt::Key_Left, "at " + std::to_string(at) + " s", seconds},
        {Qt::Key_PageDown, "track 2", track},
        {Qt::Key_PageUp, "track 1", track},
        {Qt::Key_R, "repeat", repeat},
        {Qt::Key_R, "no repeat", repeat},
        {Qt::Key_Up, "55 %", volume},
        {Qt::Key_Down, "50 %", volume},
        {Qt::Key_Down, "45 %", volume},
        {Qt::Key_Space, "paused", state},
        {Qt::Key_Space, "playing", state},
        {Qt::Key_S, "stopped", state},
    };
    for (const Case& c : cases) {
        QTest::keyClick(f.window.get(), c.key);
        f.cd->settle();
        // A tick adds a third of a second. A seek lands on a whole second, so the expected number
        // of seconds still holds after it.
        f.tick();
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        EXPECT_EQ(c.actual(), c.expected);
    }
    // Stepping from half has to give the same level in the high and the low 16 bits.
    EXPECT_EQ(face::steppedVolume(half, +1) >> 16, face::steppedVolume(half, +1) & 0xFFFF) << "both channels";
}

// Editors and dialogs keep their keys: a space typed there is no PLAY.
TEST(MainWindowKeys, KeysDoNotFireWhileADialogOrEditorHasTheFocus) {
    WindowFixture f({20, 15, 30});
    f.playing();
    const uint32_t volume = f.cd->cdGetVolume();
    // These live on the stack though they have a parent. Declared after the fixture, they are
    // destroyed before the main window and leave its list of children, so they are not deleted
    // twice.
    QDialog dialog(f.window.get());
    QWidget editor(f.window.get(), Qt::Window);
    for (QWidget* other : {static_cast<QWidget*>(&dialog), &editor}) {
        SCOPED_TRACE(other == &dialog ? "dialog" : "editor window");
        auto* field = new QLineEdit(other);
        other->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(other));
        // As the window system does when the window is clicked.
        QApplication::setActiveWindow(other);
        ASSERT_EQ(QApplication::activeWindow(), other);
        field->setFocus();
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_S, Qt::Key_PageDown, Qt::Key_R, Qt::Key_Up})
            QTest::keyClick(field, key);
        // Space, S and R type a character; Page Down and Up leave no text in a line edit. The
        // checks below show that none of the five reached the player.
        EXPECT_EQ(field->text(), " sr") << "the keys reach the field";
        f.cd->settle();
        f.tick();
        EXPECT_TRUE(f.core->playStarted() && !f.core->paused());
        EXPECT_EQ(f.core->order().currentTrack(), 1);
        EXPECT_FALSE(f.core->disc().repeat);
        EXPECT_EQ(f.cd->cdGetVolume(), volume);
        // Hidden before the next round, so that the other window can become the active one.
        other->hide();
    }
    QApplication::setActiveWindow(f.window.get());
    // The same key in the main window does pause, so the silence above came from the focus and not
    // from dead shortcuts.
    QTest::keyClick(f.window.get(), Qt::Key_Space);
    f.cd->settle();
    f.tick();
    EXPECT_TRUE(f.core->paused()) << "the main window's own key";
}

// The help page and karvo --help name every key of the command table.
TEST(MainWindowKeys, HelpListsEveryKey) {
    QFile page(QStringLiteral(":/help/index.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const std::string html = page.readAll().toStdString();
    const std::string help = helpText();
    for (const CommandEntry& c : commandSpecs()) {
        // Commands without a key have nothing to list.
        if (!c.key) continue;
        SCOPED_TRACE(c.key);
        EXPECT_NE(html.find("<b>" + std::string(c.key) + "</b>"), std::string::npos) << "help page";
        // The spaces on both sides keep a one-letter key such as R from being found inside some
        // word of the help.
        EXPECT_NE(help.find("  " + std::string(c.key) + " "), std::string::npos) << "karvo --help";
    }
}

// A screen reader asking through QAccessible hears each part of the face.
TEST(MainWindowAccess, EachPartHasANameARoleAndAValue) {
    WindowFixture f({20, 15, 30});
    // The reader stands in for the lyrics and supplies the line that the band is expected to
    // speak.
    f.window->setSungLineReader([] { return std::string("la la la"); });
    f.playing();
    // While the status word slides through the display, the display reads as the word.
    ASSERT_TRUE(f.core->statusActive());
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(f.window->facePart(FacePart::Display));
    EXPECT_EQ(display->text(QAccessible::Value).toStdString(), f.core->statusText());
    // rfind() with position 0 looks at the start of the text only, so this is a test for the
    // prefix.
    EXPECT_EQ(f.core->statusText().rfind("PLAY", 0), 0u) << f.core->statusText();
    f.tick(24);  // 8 s: the word has gone
    ASSERT_FALSE(f.core->statusActive());
    // 0x7FFF is a hair below half of 0xFFFF and is read out as the rounded 50%.
    f.cd->cdSetVolume(0x7FFF7FFF);
    // Read at this moment for the text below, where "0:0" is put in front. That works for a single
    // digit, and 8 s into the track it is one: "0:08 of 0:20".
    const int at = f.cd->cdTrackSeconds();
    const struct Case {
        FacePart part;
        QAccessible::Role role;
        const char* name;
        std::string value;
    } cases[] = {
        {FacePart::Display, QAccessible::StaticText, "Display", f.core->shownTime() + " elapsed"},
        {FacePart::TrackList, QAccessible::ComboBox, "Track", "[1] No Name"},
        {FacePart::ModeButton, QAccessible::Button, "Play order", "NORMAL"},
        {FacePart::RepeatButton, QAccessible::CheckBox, "Repeat", "off"},
        {FacePart::PlaylistSlider, QAccessible::Slider, "Play order position", "track 1, 1 of 3"},
        {FacePart::TrackSlider, QAccessible::Slider, "Track position", "0:0" + std::to_string(at) + " of 0:20"},
        {FacePart::LyricBand, QAccessible::StaticText, "Lyrics", "la la la"},
        {FacePart::PrevButton, QAccessible::Button, "Previous track", ""},
        {FacePart::PlayButton, QAccessible::Button, "Play or pause", "playing"},
        {FacePart::StopButton, QAccessible::Button, "Stop", ""},
        {FacePart::NextButton, QAccessible::Button, "Next track", ""},
        {FacePart::VolumeKnob, QAccessible::Dial, "Volume", "50%"},
    };
    // With an empty time the display case would compare with " elapsed" alone and say little.
    ASSERT_FALSE(f.core->shownTime().empty());
    for (const Case& c : cases) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.window->facePart(c.part));
        ASSERT_NE(a, nullptr) << c.name;
        SCOPED_TRACE(std::string(c.name) + ": heard \"" + a->text(QAccessible::Name).toStdString() + "\", role " +
                     std::to_string(a->role()) + ", \"" + a->text(QAccessible::Value).toStdString() + "\"");
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.name);
        EXPECT_EQ(a->role(), c.role);
        EXPECT_EQ(a->text(QAccessible::Value).toStdString(), c.value);
        // A part without this parent would not be found by a reader that walks down from the
        // window.
        EXPECT_EQ(a->parent()->object(), f.window.get()) << "a child of the main window";
    }
    // The knob and the sliders give numbers too; repeat says whether it is on.
    QAccessibleValueInterface* knob =
        QAccessible::queryAccessibleInterface(f.window->facePart(FacePart::VolumeKnob))->valueInterface();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->currentValue().toInt(), 50);
    EXPECT_EQ(knob->maximumValue().toInt(), 100);
    QAccessibleInterface* repeat = QAccessible::queryAccessibleInterface(f.window->facePart(FacePart::RepeatButton));
    EXPECT_FALSE(repeat->state().checked);
    // Pressed through its action as a screen reader presses it.
    ASSERT_NE(repeat->actionInterface(), nullptr);
    // Both presses go through the accessible interfaces and not the mouse, and the results are
    // read back the same way after settle() and tick().
    repeat->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QAccessible::queryAccessibleInterface(f.window->facePart(FacePart::PlayButton))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    f.cd->settle();
    f.tick();
    EXPECT_TRUE(repeat->state().checked);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f.window->facePart(FacePart::PlayButton))
                  ->text(QAccessible::Value)
                  .toStdString(),
              "paused");
}

// A screen reader listening: accessibility is on, and what Qt sends about the
// face's parts is kept as "name: kind what", read when it is sent.
class Listener {
public:
    explicit Listener(const MainWindow& window) : window_(window) {
        // The update handler is a plain function that carries no data, so the listener is reached
        // through this pointer. It is set before the handler is installed. One listener can be
        // alive at a time, since a second would take over the pointer.
        current_ = this;
        QAccessible::installUpdateHandler(&Listener::heard);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    // Switches accessibility off again and removes the handler before the pointer is cleared, so
    // later tests run as if no reader were there.
    ~Listener() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
        current_ = nullptr;
    }
    // Hands over what was heard and leaves the list empty, so each call covers the time since the
    // one before.
    std::vector<std::string> take() { return std::exchange(heard_, {}); }

private:
    static void heard(QAccessibleEvent* event) {
        if (current_) current_->keep(*event);
    }
    void keep(QAccessibleEvent& event) {
        // Events about other objects, such as the window itself or a menu, are dropped; an event
        // counts if its object is one of the face's parts.
        const bool part = std::any_of(std::begin(kFaceParts), std::end(kFaceParts),
                                      [&](FacePart p) { return window_.facePart(p) == event.object(); });
        if (!part) return;
        QAccessibleInterface* a = event.accessibleInterface();
        std::string what = a->text(QAccessible::Name).toStdString() + ": ";
        switch (event.type()) {
            case QAccessible::ValueChanged:
                // Qt uses QAccessibleValueChangeEvent for this type, which makes the cast valid.
                // The value comes from the event, while the description and the checked state are
                // read from the part at the moment of sending.
                what += "value " + static_cast<QAccessibleValueChangeEvent&>(event).value().toString().toStdString();
                break;
            case QAccessible::DescriptionChanged:
                what += "description " + a->text(QAccessible::Description).toStdString();
                break;
            case QAccessible::NameChanged:
                what += "name";
                break;
            case QAccessible::StateChanged:
                what += std::string("checked ") + (a->state().checked ? "on" : "off");
                break;
            case QAccessible::Focus:
                what += "focus";
                break;
            default:
                // An unexpected kind of event is kept with its number, so that it breaks the
                // comparison instead of going unnoticed.
                what += "event " + std::to_string(event.type());
        }
        heard_.push_back(what);
    }

    static inline Listener* current_ = nullptr;
    // A reference: the listener is declared after the fixture and is gone before the window is.
    const MainWindow& window_;
    std::vector<std::string> heard_;
};

// The bar keeps entries apart in failure messages; the comparison itself is made on the vectors.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += (all.empty() ? "" : " | ") + l;
    return all;
}

// Tab goes through every control of the face in order and round again; a
// screen reader hears where the focus went, and the face marks it where it
// has a mark (the image buttons have none).
TEST(MainWindowAccess, TabReachesEveryControl) {
    WindowFixture f({20, 15, 30});
    f.tick();
    QApplication::setActiveWindow(f.window.get());
    auto look = [&](FacePart part) { return f.window->grab(f.window->facePart(part)->geometry()).toImage(); };
    // The pictures taken next are the ones to compare with, so no part may have a focus mark in
    // them.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    std::map<FacePart, QImage> unfocused;
    for (FacePart part : kFaceParts) unfocused[part] = look(part);
    const std::set<FacePart> unmarked = {FacePart::PrevButton, FacePart::PlayButton, FacePart::StopButton,
                                         FacePart::NextButton};
    Listener listener(*f.window);
    // Tab needs a part to start from. The event that this sends is thrown away by the take() that
    // follows.
    f.window->facePart(FacePart::Display)->setFocus();
    listener.take();
    std::vector<FacePart> order(std::begin(kFaceParts), std::end(kFaceParts));
    // The first part again at the end checks that Tab goes round from the last part to the first.
    order.push_back(FacePart::Display);
    // Begins at 1 because part 0 has the focus already.
    for (size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        f.flush();
        // The name does not depend on the player's state, so an empty FaceShown is enough to read
        // it.
        const std::string name = readFace(order[i], FaceShown{}).name;
        SCOPED_TRACE("Tab number " + std::to_string(i) + " to " + name);
        EXPECT_EQ(QApplication::focusWidget(), f.window->facePart(order[i]));
        // Exactly one event is expected, so a value or description sent by mere focus would fail.
        EXPECT_EQ(listener.take(), std::vector<std::string>{name + ": focus"});
        // A part should look different from its unfocused picture exactly when it is not among the
        // unmarked buttons.
        EXPECT_EQ(look(order[i]) != unfocused[order[i]], !unmarked.count(order[i])) << "focus mark";
    }
}

// Screen readers are told what changed, once, and nothing when nothing did.
TEST(MainWindowAccess, ChangesAreToldAsTheyHappen) {
    WindowFixture f({20, 15, 30});
    std::string line = "first line";
    // Captures line by reference, so a case can change what is sung while the test runs.
    f.window->setSungLineReader([&] { return line; });
    f.cd->cdSetVolume(face::steppedVolume(0, +1) * 10);  // half way
    f.playing();
    while (f.core->statusActive()) f.tick();
    // Made after play has started and the status word has gone, so none of the events from that
    // time are in the first list.
    Listener listener(*f.window);
    struct Case {
        const char* action;
        std::function<void()> run;
        std::vector<std::string> heard;
    };
    // The cases build on each other: each begins where the one before left the player. The loop
    // adds a tick to every action, so an action of two ticks makes a full second, while the case
    // that does nothing still runs a third of a second and has to stay silent.
    const Case cases[] = {
        {"nothing", [] {}, {}},
        {"a second on", [&] { f.tick(2); }, {"Display: description 0:06 elapsed", "Track position: value 6"}},
        {"two seconds on",
         [&] { f.window->runCommand(kCmdSeekForward); },
         {"Display: description 0:08 elapsed", "Track position: value 8"}},
        // The list's own event comes from Qt's combo box.
        {"next track",
         [&] { f.window->runCommand(kCmdNext); },
         {"Track: value 2", "Display: description 0:00 elapsed", "Play order position: value 2",
          "Track position: value 0"}},
        {"volume up", [&] { f.window->runCommand(kCmdVolumeUp); }, {"Volume: value 55"}},
        {"the knob blinks", [&] { f.window->redrawVolumeKnob(true); }, {}},
        {"repeat on",
         [&] { f.window->runCommand(kCmdRepeat); },
         {"Display: description REPEAT ON", "Repeat: checked on", "Track position: value 1"}},
        // The word's tail is not read out as it slides; the slider goes on.
        {"the word slides a second on", [&] { f.tick(2); }, {"Track position: value 2"}},
        {"the band moves on the same line", [&] { f.window->repaintLyricBand(QRegion(0, 0, 10, 10)); }, {}},
        {"a new line",
         [&] {
             // The repaint is the same as in the case before; the changed line alone makes the
             // band speak.
             line = "second line";
             f.window->repaintLyricBand(QRegion(0, 0, 10, 10));
         },
         {"Lyrics: description second line"}},
        {"pause",
         [&] { f.window->runCommand(kCmdPlayPause); },
         {"Display: description PAUSED", "Play or pause: description paused"}},
        {"play on",
         [&] { f.window->runCommand(kCmdPlayPause); },
         {"Display: description RESUMING", "Track position: value 3", "Play or pause: description playing"}},
        {"stop",
         [&] { f.window->runCommand(kCmdStop); },
         {"Track: value ", "Display: description STOPPED", "Play order position: description no track",
          "Track position: description no track", "Play or pause: description stopped"}},
        {"shuffle",
         [&] { f.core->modeButton(ModeThird::Right); },
         {"Display: description SHUFFLE MODE", "Play order: description SHUFFLE"}},
    };
    for (const Case& c : cases) {
        c.run();
        f.cd->settle();
        f.tick();
        // Emptied after every case, so an event that comes late shows up in the case after it.
        const std::vector<std::string> heard = listener.take();
        SCOPED_TRACE(std::string(c.action) + ": heard " + joined(heard) + "; expected " + joined(c.heard));
        // The order of the events counts as well as their text.
        EXPECT_EQ(heard, c.heard);
    }
}

// With no screen reader listening the face is not even read for them.
TEST(MainWindowAccess, NothingIsReadWhileNoOneListens) {
    WindowFixture f({20, 15, 30});
    int reads = 0;
    // Reading the face would ask for the sung line, so counting these calls shows whether it was
    // read.
    f.window->setSungLineReader([&] {
        ++reads;
        return std::string("la");
    });
    f.playing();
    // Play, volume, repeat and the band are things a listener is told about, so they would cause a
    // read if the window did not first ask whether anyone listens.
    f.tick(30);
    f.window->runCommand(kCmdVolumeUp);
    f.window->runCommand(kCmdRepeat);
    f.window->repaintLyricBand(QRegion(0, 0, 10, 10));
    f.tick();
    EXPECT_EQ(reads, 0);
}

}  // namespace
}  // namespace karvo::test
