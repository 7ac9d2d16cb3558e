#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "player/player_messages.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace karvo {

class PlayerCore;
class ProgramModel;
class Prompts;

// How the program window reaches the player. Both are called on the GUI
// thread and must stay callable until the window is destroyed.
struct ProgramLink {
    // The player's message interface; the window sends 5000 to 5006.
    std::function<MessageReply(int32_t number, const MessageArgs& args)> message;
    // The window is going away: the drive is the player's again.
    std::function<void()> closed;
};

// "Custom Playlist": the tracks of the disc on the left, one side of the
// program on the right, and the buttons that edit it. The rules are the
// ProgramModel's; this window shows its rows and forwards the user's actions.
// It deletes itself when closed; on every way out (Done, the close box,
// Escape, its owner going) its destructor sends 5006 and calls `closed`.
// GUI thread only.
class ProgramWindow : public QWidget {
    Q_OBJECT
public:
    enum ControlId : int {
        kTotalLabel = -1,  // "Total Playing Time:"
        kAdd = 1016,
        kRemove = 1017,
        kDone = 1018,
        kLeftList = 1019,   // every track of the disc
        kRightList = 1020,  // the tracks of the side shown
        kTotalValue = 1021,
        kFit = 1022,
        kNextSide = 1023,
        kPreviousSide = 1024,
        kSideLabel = 1025,
        kFillText = 1030,  // how full the side is against the fitted time
    };
    static constexpr int kWidth = 558;
    static constexpr int kHeight = 420;
    static constexpr int kMinimumSize = 300;

    // Reads the disc's tracks and the player's program through `link`.
    // `prompts` asks the fit's questions and beeps; it must outlive the
    // window. Null: Qt dialogs over this window.
    ProgramWindow(ProgramLink link, Prompts* prompts, QWidget* parent = nullptr);
    ~ProgramWindow() override;

    // The control of that id, or null.
    QWidget* control(int id) const;
    const ProgramModel& model() const { return *model_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void add();
    void remove();
    void nextSide();
    void previousSide();
    void fitToTime();
    void done();
    void showModel();
    void layOut();

    ProgramLink link_;
    std::unique_ptr<Prompts> ownPrompts_;
    Prompts* prompts_;
    std::unique_ptr<ProgramModel> model_;
    std::map<int, QWidget*> controls_;
    QListWidget* leftList_;
    QListWidget* rightList_;
    QLabel* totalValue_;
    QLabel* sideLabel_;
    QLabel* fillText_;
};

// Opens the program window over `player`, centred on the screen, or raises
// the one already open: two windows would hand the drive back to the player
// while the other still edits. `player` must outlive the window, so an owner
// that holds the player closes the window before the player goes. `prompts`:
// see ProgramWindow.
ProgramWindow* openProgramWindow(PlayerCore& player, QWidget* parent, Prompts* prompts = nullptr);

}  // namespace karvo
