/*
 * Turns a list of menu items into a Qt menu and attaches it to a window as its context menu. Items
 * are first stripped of needless separators, then become actions that carry their command ids as
 * data. That id is the one link back: a triggered action is reported by it, and later changes to
 * marks or greying search the menu tree for it.
 */
#include "platform/ui/system_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

#include "platform/ui/qt_text.h"

namespace karvo {
namespace {

// Searches depth first and returns the first match in menu order. The title of a sub-menu never
// matches, and the isValid() test matters because an unset QVariant reads as 0, which would
// otherwise answer a search for id 0.
QAction* findAction(const QMenu& menu, int id) {
    for (QAction* a : menu.actions()) {
        if (a->menu()) {
            if (QAction* found = findAction(*a->menu(), id)) return found;
        } else if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == id) {
            return a;
        }
    }
    return nullptr;
}

}  // namespace

// For example, line, A, line, line, B, line becomes A, line, B. Since no two separators are ever
// adjacent in `out`, one removal at the end is enough.
std::vector<MenuItem> collapseSeparators(std::vector<MenuItem> items) {
    std::vector<MenuItem> out;
    for (auto& item : items) {
        if (item.separator && (out.empty() || out.back().separator)) continue;
        if (!item.children.empty()) item.children = collapseSeparators(std::move(item.children));
        out.push_back(std::move(item));
    }
    if (!out.empty() && out.back().separator) out.pop_back();
    return out;
}

void fillMenu(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const auto& item : collapseSeparators(items)) {
        if (item.separator) {
            menu.addSeparator();
        } else if (!item.children.empty()) {
            QMenu* sub = menu.addMenu(uiText(item.text));
            sub->setEnabled(!item.greyed);
            fillMenu(*sub, item.children);
        } else {
            QAction* a = menu.addAction(uiText(item.text));
            a->setData(item.id);
            a->setCheckable(item.checked);
            a->setChecked(item.checked);
            a->setEnabled(!item.greyed);
        }
    }
}

SystemMenu::SystemMenu(QWidget* window, std::vector<MenuItem> items)
    : QObject(window), window_(window), menu_(new QMenu(window)) {
    setItems(std::move(items));
    connect(menu_, &QMenu::triggered, this, [this](QAction* a) {
        if (a->data().isValid()) emit chosen(a->data().toInt());
    });
    window->setContextMenuPolicy(Qt::DefaultContextMenu);
    window->installEventFilter(this);
    auto* altSpace = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window);
    altSpace->setContext(Qt::WindowShortcut);
    connect(altSpace, &QShortcut::activated, this, &SystemMenu::popupAtWindow);
}

SystemMenu::~SystemMenu() = default;

// Clearing deletes the old actions, so pointers got from action() must not be kept across this
// call.
void SystemMenu::setItems(std::vector<MenuItem> items) {
    menu_->clear();
    fillMenu(*menu_, items);
}

QAction* SystemMenu::action(int id) const { return findAction(*menu_, id); }

void SystemMenu::setChecked(int id, bool checked) {
    if (QAction* a = action(id)) {
        // A mark needs a checkable action, and fillMenu makes only the checked ones so.
        a->setCheckable(a->isCheckable() || checked);
        a->setChecked(checked);
    }
}

void SystemMenu::setGreyed(int id, bool greyed) {
    if (QAction* a = action(id)) a->setEnabled(!greyed);
}

void SystemMenu::popupAtWindow() {
    if (window_) menu_->popup(window_->mapToGlobal(QPoint(0, 0)));
}

bool SystemMenu::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    if (event->type() == QEvent::ContextMenu) {
        menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        // Consumes the event, so the window does not handle the click too.
        return true;
    }
    return false;
}

}  // namespace karvo
