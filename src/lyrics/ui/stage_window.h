#pragma once
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lyrics/stage.h"
#include "lyrics/ui/text_images.h"
#include "platform/profile.h"
#include "platform/ui/area_presenter.h"
#include "player/player_observer.h"

class QScreen;

namespace karvo {

class PlayerCore;
class SingAlongDisplay;
class SyncLog;
class SystemMenu;
struct MenuItem;

// The stage's window: paints the frames the stage model lays out, only where
// they changed, antialiased at the screen's device pixel ratio. Esc and F11
// ask for it to close; its own menu (right click, Alt+Space) reports the
// chosen id. GUI thread.
class StageWindow final : public QWidget {
public:
    StageWindow();
    ~StageWindow() override;

    std::function<void()> closeRequested;
    std::function<void()> resized;  // also when it moved to a screen of another ratio
    std::function<void(int id)> chosen;

    void setMenu(std::vector<MenuItem> items);
    // Shows the frame; nothing is drawn again when it is what is shown.
    void showFrame(const StageLayout& layout, const StageFrame& frame, const StagePalette& palette);
    const StageFrame& frame() const { return frame_; }
    // Where the last new frame is drawn again.
    const QRegion& lastArea() const { return lastArea_; }
    TextImages& texts() { return texts_; }

    // What painting took, for the benchmark.
    struct PaintStats {
        int paints = 0;
        int64_t worstWaitUs = 0;  // from a new frame to the end of its paint
        int64_t paintUs = 0;      // all paints together
    };
    const PaintStats& paintStats() const { return stats_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Paints `area` of the current frame with `painter`, one rectangle at a time.
    void paintArea(QPainter& painter, const QRegion& area);
    // Where the display server takes them straight (AreaPresenter), the
    // frames are painted into the presenter's image and go from there; Qt's
    // own paints copy from it. False: Qt paints.
    bool presentFrame(const QRegion& area);
    // A paint from `startUs` is done.
    void countPaint(int64_t startUs);

    StageLayout layout_;
    StageFrame frame_;
    StagePalette palette_;
    QRegion lastArea_;
    TextImages texts_;
    std::unique_ptr<SystemMenu> menu_;
    bool screenWatched_ = false;
    PaintStats stats_;
    int64_t pendingSinceUs_ = -1;  // a new frame waits for its paint since then
    PresenterSlot presenter_{*this};
    QImage picture_;  // the window's picture, from the presenter; null: Qt paints
};

// The stage display: the current song full screen for the room, on the
// screen the user chose, in the style the user chose (both kept in the
// program's own settings in WIN.INI). It follows the sing-along display, a
// rebuild and every round of the band at the play clock the band was drawn
// at, and hears from the player when the title card changes; it times
// nothing itself. Choices are written through `writer` (the program's tells
// of a failure). `core` and `singAlong` must outlive it. GUI thread.
class StageDisplay final : public PlayerObserver {
public:
    StageDisplay(PlayerCore& core, SingAlongDisplay& singAlong, std::string winIniPath, ProfileWriter writer = {});
    ~StageDisplay() override;

    bool isOpen() const;
    void setOpen(bool open);
    void toggle() { setOpen(!isOpen()); }

    // PlayerObserver: what the title card names, or whether a song plays, may have changed.
    void stateChanged(PlayState) override { refreshSoon(); }
    void trackChanged(int) override { refreshSoon(); }
    void discNamesChanged() override { refreshSoon(); }
    void lyricsLoaded(bool) override { refreshSoon(); }

    StageStyle style() const { return style_; }
    void setStyle(StageStyle style);
    // The screen it goes on, by its name (made unique as uniqueScreenNames does).
    void setScreen(const std::string& name);
    StageWindow* window() const { return window_.get(); }
    // Logs each syllable's arrival at the stage's now line (Scroll); null stops it.
    void setSyncLog(SyncLog* log) { syncLog_ = log; }

private:
    void relayout();
    void round(int32_t clockMs, int64_t systemMs);
    void rebuildMenu();
    void place();
    void command(int id);
    void showTitle();
    // After the core's work: the title card while no song scrolls.
    void refreshSoon();
    void refresh();
    StagePalette palette() const;
    StageTitle title() const;
    QScreen* chosenScreen() const;
    bool songShown() const;

    PlayerCore& core_;
    SingAlongDisplay& singAlong_;
    std::string winIniPath_;
    ProfileWriter writer_;
    std::string screen_;  // as remembered; empty: none chosen
    StageStyle style_ = StageStyle::Scroll;
    Stage stage_;
    StageFrame frame_;
    int64_t lastSystemMs_ = 0;  // of the band's last round
    bool refreshPending_ = false;
    SyncLog* syncLog_ = nullptr;
    std::unique_ptr<StageWindow> window_;
};

}  // namespace karvo
