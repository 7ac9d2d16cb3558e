#pragma once
#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lyrics/lyrics_window_model.h"

class QAction;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace karvo {

struct MenuItem;

// Commands of the "&Edit" menu; they act on the editor.
enum LyricsEditCommand : int {
    kEditCut = 24320,
    kEditCopy = 24321,
    kEditPaste = 24322,
    kEditDelete = 24323,
    kEditClearAll = 24324,
    kEditUndo = 24325,
};

// Controls of the lyrics window that a resize places; the editor has no id.
enum LyricsControl : int {
    kLyricsEditor = 0,
    kLyricsSave = 115,
    kLyricsPause = 118,
    kLyricsStepBack = 119,
    kLyricsPartNumber = 148,
    kLyricsPrevPart = 149,
    kLyricsNextPart = 150,
    kLyricsDuetBox = -1,
};

// Where each control sits in a client area of width w and height h.
struct LyricsPlacement {
    int control;
    QRect rect;
};
std::vector<LyricsPlacement> lyricsWindowPlacements(int w, int h);

// The window in which the lyrics of the current track are typed, one part at
// a time. Top-level, owned by the main window, deletes itself on close. The
// rules are in LyricsWindowModel. GUI thread only.
class LyricsWindow final : public QMainWindow, private LyricsWindowView {
    Q_OBJECT
public:
    static constexpr int kWidth = 558;
    static constexpr int kHeight = 420;
    static constexpr int kMinWidth = 300;
    static constexpr int kMinHeight = 200;

    LyricsWindow(int track, LyricsHost& host, CdDriver& cd, QWidget* owner);
    ~LyricsWindow() override;

    LyricsWindowModel& model() { return model_; }

    // A "&Lyrics" menu of these items; choosing one calls `run` with its id.
    void addMenu(const std::vector<MenuItem>& items, std::function<void(int id)> run);
    // Files dropped on the window, the editor included, go to `dropped`
    // (once the drop is over) instead of into the text.
    void setFileDrop(std::function<void(const std::string& path)> dropped) { fileDropped_ = std::move(dropped); }
    // Puts `text` in the editor as if typed: "Save" turns it into the part.
    void offerText(std::string_view text);
    QPlainTextEdit* editor() const { return edit_; }
    QWidget* control(int id) const;
    QAction* command(int id) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeControls();
    void runCommand(int id);

    // LyricsWindowView
    void setCaption(std::string_view text) override;
    void setEditorText(std::string_view text) override;
    std::string editorText() override;
    bool editorModified() override;
    int editorLineCount() override;
    void scrollEditor(int lines) override;
    void showPartNumber(int part) override;
    void focusEditor() override;
    void closeWindow() override;

    LyricsWindowModel model_;
    QWidget* client_;
    QWidget* frame_;
    QPlainTextEdit* edit_;
    QPushButton* prev_;
    QPushButton* next_;
    QLabel* partNumber_;
    QGroupBox* duet_;
    QPushButton* stepBack_;
    QPushButton* pause_;
    QPushButton* save_;
    std::vector<std::pair<int, QAction*>> commands_;
    std::function<void(const std::string&)> fileDropped_;
    bool closing_ = false;
};

}  // namespace karvo
