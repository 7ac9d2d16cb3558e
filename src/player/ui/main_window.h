#pragma once
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/face_model.h"
#include "controls/window_book.h"
#include "platform/ui/area_presenter.h"
#include "player/commands.h"
#include "player/player_observer.h"
#include "player/player_view.h"
#include "player/ui/face_access.h"
#include "player/ui/player_dialogs.h"

class QComboBox;

namespace karvo {

class ChangedCells;
class DrawList;

class BitmapStore;
class Canvas;
class CdDriver;
class FaceButton;
class PlayerCore;
class ProfileFile;
class Prompts;
class SystemMenu;
class TrackListBox;
struct MenuItem;

// The secondary windows the player opens; each starts empty and is filled
// in by the part of the program that owns that window.
struct WindowOpeners {
    std::function<void()> programWindow;
    std::function<void()> discViewer;
    std::function<void(int track)> lyricsWindow;
    std::function<void(int track)> timingDialog;
    std::function<void(int track)> syllableDialog;
};

// The lyric band below the line at y 78: `band` is its area in client
// pixels. Draws nothing until the sing-along display is given.
// Paints the band's picture with its top left at `band`'s and returns where
// it painted (nothing while no song shows).
using LyricBandPainter = std::function<QRect(Canvas& canvas, const QRect& band)>;

// The player's main window: the dot-matrix display, the volume knob, the
// sliders, the mode button, the transport buttons and the track list, drawn
// into a kept face image the way the player's calls draw on it. The window
// holds no rules of its own: it forwards the player's drawing calls and its
// mouse events to the face model (FaceModel), its geometry events to the
// window book (WindowBook), shows the areas they name and carries out the
// commands they return. GUI thread only.
class MainWindow final : public QWidget, public PlayerView, public PlayerObserver, public FaceReader {
    Q_OBJECT
public:
    // `bitmaps`, `prompts` and `winIni` must outlive the window.
    MainWindow(const BitmapStore& bitmaps, Prompts& prompts, ProfileFile& winIni);
    ~MainWindow() override;

    // Before PlayerCore::setUp; subscribes to the core, which must not
    // outlive the window.
    void attach(PlayerCore& core, CdDriver& cd);
    // After each tick of the core: the layout a restore from an icon asked for.
    void afterTick();
    // Geometry events count once the window manager has framed the window;
    // until then they are its own doing.
    void settleGeometry();

    // To the front, restored when minimised, without moving or resizing;
    // `activationToken` is the desktop's leave to take the focus, or empty.
    void bringToFront(const QString& activationToken = {});

    WindowOpeners& openers() { return openers_; }
    // Told the window's frame rectangle whenever it is resized or moved by
    // the user (the panel tab strip follows the window).
    void setFrameFollower(std::function<void(const QRect& frame)> follower) { frameFollower_ = std::move(follower); }
    // Told of mouse movement over the window, and whether it is the active one.
    void setActivityListener(std::function<void(bool active)> listener) { activity_ = std::move(listener); }

signals:
    // Idle work has something to do although nothing may play (a slide began).
    void idleWanted();

public:
    void setLyricBandPainter(LyricBandPainter painter) { lyricBand_ = std::move(painter); }
    // The band's picture itself, at the window's device pixel ratio, or null
    // while no song shows: where the X server offers it, frames go from it
    // straight to the window.
    void setLyricBandImage(std::function<const QImage*()> image) { lyricBandImage_ = std::move(image); }
    // The line of the song being sung now, which screen readers read from the band.
    void setSungLineReader(std::function<std::string()> read) { sungLine_ = std::move(read); }
    // FaceReader: what a part of the face shows, in words.
    FaceReading faceReading(FacePart part) const override;
    // The control of the face that stands for `part` (a drawn part's stand-in).
    QWidget* facePart(FacePart part) const;
    // Recreates the lyric font and band (rebuildLyricsSurface, message 5011).
    void setLyricsRebuilder(std::function<void()> rebuild) { lyricsRebuilder_ = std::move(rebuild); }
    // The band has a new picture: shows where it changed (band pixels), or
    // all of it after the face's band was erased or repainted. `cells`, when
    // given, tells the changed pixels closer, in device pixels of the image;
    // `drawing`, when given, is what the X server draws on the window instead.
    void repaintLyricBand(const QRegion& changed, const ChangedCells* cells = nullptr, const DrawList* drawing = nullptr);
    // Pixels for the band's bitmap that go to the window without a copy, or
    // a null image; and the wait before drawing on them again.
    QImage lyricBandPixels(QSize devicePixels);
    void lyricBandWillDraw();
    // The X server may keep the band's text images and draw its rounds (X11AreaPresenter::draw).
    bool lyricBandDrawsOnServer();
    // The idle work's track slider step: the thumb at the play position.
    void showTrackPosition(std::optional<int> track, const CurrentDisc& disc, DiscPosition position);
    bool trackSliderDragging() const { return model_.trackSlider().dragging(); }
    // A command another part of the program handles; replaces any handler of `id`.
    void setCommandHandler(int id, std::function<void()> handler) { commands_.bind(id, std::move(handler)); }
    // What the menu, the keys and other programs can run.
    bool hasCommand(int id) const { return commands_.available(id); }
    void runCommand(int id) { commands_.run(id); }
    void setMixerStarter(ProgramStarter start) { startMixer_ = std::move(start); }
    // A local file dropped on the window goes here once the drop is over (a
    // lyrics file to import).
    void setFileDropHandler(std::function<void(const std::string& path)> dropped);
    // Tests: the volume device dialog's script, run once it is shown.
    void setVolumeDialogScript(std::function<void(TemplateDialog&)> script) { volumeScript_ = std::move(script); }

    // The face as last drawn, in logical pixels times the device pixel ratio;
    // the band's picture is shown over it from the band's own bitmap.
    const QImage& face() const { return face_; }
    const FaceLayout& faceLayout() const { return model_.layout(); }
    const PlaylistSlider& playlistSlider() const { return model_.playlistSlider(); }
    const TrackSlider& trackSlider() const { return model_.trackSlider(); }
    const ModeButton& modeButton() const { return model_.modeButton(); }
    const WindowBook& book() const { return book_; }
    QWidget* button(ButtonId id) const;
    std::string buttonBitmap(ButtonId id) const;
    QComboBox* trackList() const;
    SystemMenu* systemMenu() const { return menu_.get(); }
    std::vector<MenuItem> menuItems() const;

    // PlayerView
    void setCaption(std::string_view text) override;
    void setNamesCaption(std::string_view names) override;
    void setButtonBitmap(ButtonId button, std::string_view bitmapName) override;
    void setModeButton(ModeState state) override;
    void setMenuCheck(MenuCheck item, bool checked) override;
    void enableImportDatabase(bool enabled) override;
    void setTrackList(std::span<const int> tracks) override;
    void selectTrack(std::optional<int> track) override;
    void showTimeText(std::string_view text, bool clearFirst) override;
    void clearStatusArea() override;
    void drawStatusWord(std::string_view text, int x) override;
    void redrawVolumeKnob(bool blinkPhase) override;
    void invalidate(bool erase) override;
    void invalidateLyrics(int bottomInset) override;
    void rebuildLyricsSurface() override;
    void setWindowSize(int width, int height) override;
    void placeWindow(int left, int top, int width, int height) override;
    void restoreWindow() override;
    void drawPlaylistRuler(std::span<const int> order, bool erase) override;
    void drawTrackRuler(std::optional<int> track) override;
    void showPlaylistPosition(std::span<const int> order, int currentIndex, DiscPosition position) override;
    void openProgramWindow() override;
    void openDiscViewer() override;
    void openLyricsWindow(int track) override;
    void openTimingDialog(int track) override;
    void openSyllableDialog(int track) override;

    // PlayerObserver: what the gestures depend on.
    void stateChanged(PlayState state) override;
    void lyricsLoaded(bool timed) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Shows a band frame straight through the X server's shared memory; false: paint it as usual.
    bool presentBand(const QRegion& changed, const ChangedCells* cells, const DrawList* drawing, const QRect& area);
    // The same at a fractional ratio, where only the changed cells go.
    bool presentScaledBand(const ChangedCells* cells, const QRect& area);
    // Runs `draw` on the up-to-date face and shows the area it returns;
    // `straight`, the band's way where it may (presentFace()).
    void onFace(const std::function<Rect(Canvas&)>& draw, bool straight = false);
    bool presentFace(const QRect& area);
    // Whether a picture of `area` may go to the window past Qt: shown, and no child paints over it.
    bool mayGoStraight(const QRect& area) const;
    void ensureFace();
    void paintFace(Canvas& c);
    // What the model draws and hit-tests with, read from the player.
    FaceScene scene() const;
    // What the book decides with, read from the window.
    WindowFacts windowFacts() const;
    // Lyric parts of the current track; 0 without one.
    int partCount() const;
    void layOut();
    QSize frameExtra() const;
    void carryOut(const FaceCommand& command);
    void rebuildMenu();
    bool needMet(CommandNeed need) const;
    void bindOwnCommands();
    void makeFaceParts();
    void placeFaceParts();
    FaceShown faceShown() const;

    const BitmapStore& bitmaps_;
    Prompts& prompts_;
    ProfileFile& winIni_;
    PlayerCore* core_ = nullptr;
    CdDriver* cd_ = nullptr;

    QImage face_;  // everything but the band's picture
    bool faceStale_ = true;  // the whole face is repainted before it is shown
    bool bandStale_ = true;  // the window shows the band whole at its next picture
    FaceModel model_;
    bool paused_ = false;  // as the player last told
    bool songTimed_ = false;
    std::map<ButtonId, FaceButton*> buttons_;
    TrackListBox* trackList_ = nullptr;
    std::unique_ptr<SystemMenu> menu_;
    bool importEnabled_ = false;

    WindowBook book_;

    WindowOpeners openers_;
    LyricBandPainter lyricBand_;
    std::function<const QImage*()> lyricBandImage_;
    PresenterSlot presenter_{*this};  // the band's way straight to the display server
    // The sliders' thumbs', where the band's covers the window.
    PresenterSlot trackThumbPresenter_{*this};
    PresenterSlot orderThumbPresenter_{*this};
    std::unique_ptr<ChangedCells> faceCells_;  // what presentFace() puts
    // Where Qt puts the band's device pixels at a fractional ratio, for the band's logical place then.
    struct ScaledPlace {
        QRect logical;
        qreal ratio = 0;
        std::optional<QRect> device;
    };
    std::optional<ScaledPlace> bandPlace_;
    std::function<std::string()> sungLine_;
    std::map<FacePart, QWidget*> faceParts_;  // in tab order; buttons, the list and the drawn parts' stand-ins
    FaceTeller teller_{*this, [this](FacePart part) { return facePart(part); }};
    std::function<void()> lyricsRebuilder_;
    CommandTable commands_{[this](CommandNeed need) { return needMet(need); }};
    ProgramStarter startMixer_;
    std::function<void(TemplateDialog&)> volumeScript_;
    std::function<void(const QRect&)> frameFollower_;
    std::function<void(bool)> activity_;
    std::function<void(const std::string&)> fileDropped_;
};

}  // namespace karvo
