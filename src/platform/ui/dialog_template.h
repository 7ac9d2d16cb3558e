#pragma once
#include <QDialog>
#include <QFont>
#include <QRect>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QButtonGroup;
class QPainter;

namespace karvo {

enum class ControlKind {
    PushButton,
    DefPushButton,    // pressed by Enter
    OwnerDrawButton,  // painted by the dialog's owner-draw function
    CheckBox,         // its mark changes only when the program sets it
    AutoCheckBox,     // toggles when clicked
    RadioButton,      // its mark changes only when the program sets it
    AutoRadioButton,  // exclusive with the auto radio buttons of its group
    GroupBox,         // a titled frame; the controls it frames are its siblings
    LText,            // static text, left aligned, wrapping
    CText,            // centred
    RText,            // right aligned
    Edit,             // one line
    ListBox,
    DropDownList,  // a combo box without an edit field
    HScrollBar,
};

// Control style flags.
namespace ctl {
constexpr uint32_t kGroup = 1u << 0;    // starts a new group of auto radio buttons
constexpr uint32_t kSorted = 1u << 1;   // lists: strings kept in case-insensitive order
constexpr uint32_t kHScroll = 1u << 2;  // lists: a horizontal scroll bar when needed
constexpr uint32_t kVScroll = 1u << 3;  // lists: a vertical scroll bar when needed
constexpr uint32_t kDisabled = 1u << 4;
constexpr uint32_t kHidden = 1u << 5;
constexpr uint32_t kNoTabStop = 1u << 6;  // skipped by Tab
constexpr uint32_t kReadOnly = 1u << 7;   // edits
}  // namespace ctl

// Dialog style flags.
namespace dlg {
constexpr uint32_t kCaption = 1u << 0;     // a title bar
constexpr uint32_t kSysMenu = 1u << 1;     // a close box
constexpr uint32_t kModalFrame = 1u << 2;  // a dialog frame (all templates are fixed in size)
}  // namespace dlg

// Positions and sizes in dialog units: 4 horizontal units are the dialog
// font's average character width, 8 vertical units its height.
struct ControlTemplate {
    int id = -1;  // -1 for labels that are never addressed; several may share it
    ControlKind kind = ControlKind::LText;
    std::string_view text;
    int x = 0, y = 0, w = 0, h = 0;
    uint32_t style = 0;
};

struct DialogFont {
    std::string_view face;  // empty: the application's font
    int pointSize = 8;      // used with a face
};

struct DialogTemplate {
    std::string_view name;  // the resource name, e.g. "SKIP_SETUP"
    std::string_view caption;
    int w = 0, h = 0;  // the client area in dialog units
    uint32_t style = dlg::kCaption | dlg::kSysMenu | dlg::kModalFrame;
    DialogFont font;
    std::vector<ControlTemplate> controls;
};

// Pixels per dialog unit, from the dialog font.
struct DialogUnits {
    int baseX = 0;  // average character width
    int baseY = 0;  // character height
    static DialogUnits of(const QFont& font);
    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QRect toPixels(int x, int y, int w, int h) const;
};

// What a control reports to its dialog.
enum class Notification {
    Clicked,        // a button was pressed (also a non-auto check or radio button)
    SelChange,      // a list's or drop-down's current line changed
    DoubleClicked,  // a list line was double-clicked
    Changed,        // an edit's text was changed by the user
    Scrolled,       // a scroll bar moved
};

// A dialog built from a template: controls at their pixel rectangles, found
// by id. Button 1 asks closeQuery() and accepts when it allows; button 2,
// Escape and the close box reject without asking. Runs modal (runModal) or
// modeless (showModeless). GUI thread only.
class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TemplateDialog(const DialogTemplate& tmpl, QWidget* parent = nullptr);
    ~TemplateDialog() override;

    const DialogUnits& units() const { return units_; }
    // The first control with that id, or null.
    QWidget* control(int id) const;
    template <class T>
    T* control(int id) const {
        return qobject_cast<T*>(control(id));
    }
    // -2 when `widget` is not one of this dialog's controls.
    int idOf(const QWidget* widget) const;

    // Texts of buttons, labels, group boxes and edits.
    void setItemText(int id, std::string_view text);
    std::string itemText(int id) const;
    // Check and radio buttons.
    void setChecked(int id, bool checked);
    bool isChecked(int id) const;
    // Edits: the most characters that can be typed.
    void setMaxLength(int id, int characters);
    // Lists and drop-downs. addString keeps a sorted list sorted and returns
    // the new line's index; data is the line's item data.
    int addString(int id, std::string_view text, int64_t data = 0);
    void clearStrings(int id);
    int stringCount(int id) const;
    std::string stringAt(int id, int index) const;
    int64_t itemData(int id, int index) const;
    void setItemData(int id, int index, int64_t data);
    int currentIndex(int id) const;  // -1: none
    void setCurrentIndex(int id, int index);
    // How an owner-drawn button is painted; `rect` is its own area.
    using OwnerDraw = std::function<void(QPainter& painter, const QRect& rect, bool pressed, bool focused)>;
    void setOwnerDraw(int id, OwnerDraw draw);

    // Modal, with the idle work paused; returns the QDialog result.
    int runModal();
    // Shown beside the program's other windows; the caller keeps the object.
    void showModeless();
    // Button 1 closes only when this allows; override to check fields.
    virtual bool closeQuery() { return true; }

signals:
    void notified(int id, karvo::Notification code);

private:
    void build(const DialogTemplate& tmpl);
    QWidget* make(const ControlTemplate& c, QButtonGroup*& group);

    DialogUnits units_;
    std::vector<std::pair<int, QWidget*>> controls_;
    std::map<int, OwnerDraw> ownerDraws_;
    bool signalsQuiet_ = false;
};

// Places `window` so that its frame is centred on its screen, size unchanged.
// Window managers of some desktops (Wayland) may ignore the request.
void centreOnScreen(QWidget& window);

}  // namespace karvo
