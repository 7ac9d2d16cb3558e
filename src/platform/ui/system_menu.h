#pragma once
#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

class QMenu;
class QWidget;
class QAction;

namespace karvo {

// One entry of a menu: a command, a separator or a sub-menu.
struct MenuItem {
    int id = 0;  // the command reported when chosen; ignored for separators and sub-menus
    std::string text;
    bool checked = false;
    bool greyed = false;
    bool separator = false;
    std::vector<MenuItem> children;  // non-empty: a sub-menu titled `text`

    static MenuItem command(int id, std::string text, bool checked = false, bool greyed = false) {
        return MenuItem{id, std::move(text), checked, greyed, false, {}};
    }
    static MenuItem line() { return MenuItem{0, {}, false, false, true, {}}; }
    static MenuItem popup(std::string text, std::vector<MenuItem> children) {
        return MenuItem{0, std::move(text), false, false, false, std::move(children)};
    }
};

// The items as they are shown: in their order, without separators at the
// ends or next to each other (what remains once the window manager's own
// entries are left out).
std::vector<MenuItem> collapseSeparators(std::vector<MenuItem> items);

// Fills `menu` with the items; each command's action carries its id as data
// (QAction::data().toInt()). Check marks show on commands marked checked.
void fillMenu(QMenu& menu, const std::vector<MenuItem>& items);

// The window's own menu, shown on a right click and on Alt+Space over
// `window`. Reports the chosen command by `chosen`; nothing when the menu is
// dismissed. The menu and this object live as long as the window.
class SystemMenu : public QObject {
    Q_OBJECT
public:
    SystemMenu(QWidget* window, std::vector<MenuItem> items);
    ~SystemMenu() override;

    void setItems(std::vector<MenuItem> items);
    void setChecked(int id, bool checked);
    void setGreyed(int id, bool greyed);
    // The command's action, or null when no command has that id.
    QAction* action(int id) const;
    QMenu* menu() const { return menu_; }
    // Shows the menu at the window's top left corner (the Alt+Space place).
    void popupAtWindow();

signals:
    void chosen(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    QMenu* menu_;
};

}  // namespace karvo
