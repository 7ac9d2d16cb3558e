/*
 * Turns a dialog template into a fixed-size Qt dialog whose controls are reached by number. The
 * constructor runs build(), which measures the dialog font for units_, has make() create the
 * controls in template order and records them with their ids in controls_. The accessors look a
 * widget up there and cast it to a type they handle, so an unknown id, or one of another type,
 * changes nothing or gives an empty result. Qt signals come back through a lambda in make() that
 * emits notified(), except while addString(), clearStrings() or setCurrentIndex() holds
 * signalsQuiet_.
 */
#include "platform/ui/dialog_template.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

#include "platform/ui/canvas.h"
#include "platform/ui/modal_guard.h"
#include "platform/ui/qt_text.h"

namespace karvo {
namespace {

// Buttons with these two ids also close the dialog, whatever their kind; see make().
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
// Must stay Qt::UserRole: QComboBox::insertItem() and itemData() use that role by default, and the
// list items are given the same one.
constexpr int kDataRole = Qt::UserRole;

// Check and radio buttons whose mark only the program sets: a click reports
// and leaves the mark alone.
class ManualCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt calls this on a click, before it emits clicked(). Doing nothing here keeps the mark,
    // while setChecked() still changes it.
    void nextCheckState() override {}
};

class ManualRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
};

class OwnerDrawnButton : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    // Empty until setOwnerDraw() is called; the button paints nothing till then.
    TemplateDialog::OwnerDraw draw;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (draw) draw(p, rect(), isDown(), hasFocus());
    }
};

// The product is taken in 64 bits so that it cannot overflow before the division. `denominator`
// must be positive: the sign of the product alone decides which way to round. 350 / 4 gives 352 /
// 4 = 88, and -350 / 4 gives -352 / 4 = -88.
int mulDiv(int value, int numerator, int denominator) {
    // Rounded half away from zero.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Where `text` belongs in a list kept in case-insensitive order: after its equals.
int lineCount(const QWidget* w) {
    // qobject_cast gives null for a null widget, so an unknown id counts as no lines.
    if (auto* list = qobject_cast<const QListWidget*>(w)) return list->count();
    if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->count();
    return 0;
}

// `i` must lie below lineCount(): a list's item() returns null outside its range, and it is not
// checked here.
QString lineAt(const QWidget* w, int i) {
    if (auto* list = qobject_cast<const QListWidget*>(w)) return list->item(i)->text();
    if (auto* combo = qobject_cast<const QComboBox*>(w)) return combo->itemText(i);
    return {};
}

// After the last line that sorts before or equal to `text`, ignoring case: a
// binary search, so filling a list of thousands of discs stays fast.
int sortedPosition(const QWidget* w, const QString& text) {
    int low = 0, high = lineCount(w);
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (QString::compare(lineAt(w, mid), text, Qt::CaseInsensitive) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

}  // namespace

DialogUnits DialogUnits::of(const QFont& font) {
    return DialogUnits{averageCharWidth(font), QFontMetrics(font).height()};
}

// With a base of 7 pixels, 50 units are 350 / 4 = 87.5, rounded to 88.
int DialogUnits::toPixelsX(int units) const { return mulDiv(units, baseX, 4); }
int DialogUnits::toPixelsY(int units) const { return mulDiv(units, baseY, 8); }

// Position and size are rounded separately, so a right edge can be a pixel off the one converted
// from x + w: with a base of 7, x = 3 and w = 3 give 5 + 5 = 10, but 6 units give 11.
QRect DialogUnits::toPixels(int x, int y, int w, int h) const {
    return QRect(toPixelsX(x), toPixelsY(y), toPixelsX(w), toPixelsY(h));
}

TemplateDialog::TemplateDialog(const DialogTemplate& tmpl, QWidget* parent) : QDialog(parent) {
    setObjectName(toQString(tmpl.name));
    build(tmpl);
}

TemplateDialog::~TemplateDialog() = default;

void TemplateDialog::build(const DialogTemplate& tmpl) {
    // The font that is measured must be the one set on the dialog: the controls inherit it, and
    // their rectangles are scaled from it.
    QFont font = tmpl.font.face.empty() ? QDialog::font() : QFont(toQString(tmpl.font.face), tmpl.font.pointSize);
    setFont(font);
    units_ = DialogUnits::of(font);
    setWindowTitle(uiText(tmpl.caption));
    // CustomizeWindowHint turns off Qt's default title bar hints, so the window asks for just
    // those the style names.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (tmpl.style & dlg::kCaption) flags |= Qt::WindowTitleHint;
    if (tmpl.style & dlg::kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setFixedSize(units_.toPixelsX(tmpl.w), units_.toPixelsY(tmpl.h));

    // Carried from one make() call to the next, so the order of the controls in the template
    // decides which radio buttons belong together.
    QButtonGroup* group = nullptr;
    for (const auto& c : tmpl.controls) {
        QWidget* w = make(c, group);
        w->setGeometry(units_.toPixels(c.x, c.y, c.w, c.h));
        w->setEnabled(!(c.style & ctl::kDisabled));
        // An explicit hide() keeps the control hidden when the dialog is shown; Qt would otherwise
        // show it along with its parent.
        if (c.style & ctl::kHidden) w->hide();
        if (c.style & ctl::kNoTabStop) w->setFocusPolicy(Qt::ClickFocus);
        // The pointers do not own: the dialog is the parent of the widgets and deletes them.
        controls_.emplace_back(c.id, w);
    }
}

QWidget* TemplateDialog::make(const ControlTemplate& c, QButtonGroup*& group) {
    const QString text = uiText(c.text);
    const int id = c.id;
    // Copied into the connections below, because they outlive this call. The quiet flag is read
    // when a signal arrives, not when it is connected.
    auto report = [this, id](Notification n) {
        if (!signalsQuiet_) emit notified(id, n);
    };
    auto button = [&](QAbstractButton* b) {
        // The owner hears of the click first and can act on it before closeQuery() is asked. Id 2
        // rejects without asking.
        connect(b, &QAbstractButton::clicked, this, [this, id, report] {
            report(Notification::Clicked);
            if (id == kIdOk && closeQuery()) accept();
            if (id == kIdCancel) reject();
        });
        return b;
    };
    // Any other kind of control ends the run of auto radio buttons, even without kGroup: in radio,
    // radio, label, radio, the last one starts a group of its own.
    if (c.kind != ControlKind::AutoRadioButton || (c.style & ctl::kGroup)) group = nullptr;

    switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
            auto* b = new QPushButton(text, this);
            // Push buttons in a QDialog are auto-default unless told otherwise, and the focused
            // one would then take Enter from the DefPushButton.
            b->setAutoDefault(false);
            b->setDefault(c.kind == ControlKind::DefPushButton);
            return button(b);
        }
        case ControlKind::OwnerDrawButton: {
            auto* b = new OwnerDrawnButton(this);
            b->setText(text);
            return button(b);
        }
        case ControlKind::CheckBox:
            return button(new ManualCheckBox(text, this));
        case ControlKind::AutoCheckBox:
            return button(new QCheckBox(text, this));
        case ControlKind::RadioButton: {
            auto* b = new ManualRadioButton(text, this);
            // Qt makes radio buttons of one parent exclusive by default. All controls here share
            // the dialog as parent, so checking one would clear unrelated ones.
            b->setAutoExclusive(false);
            return button(b);
        }
        case ControlKind::AutoRadioButton: {
            auto* b = new QRadioButton(text, this);
            b->setAutoExclusive(false);
            // Made on the first button of a run; exclusivity then reaches no further than this
            // group.
            if (!group) group = new QButtonGroup(this);
            group->addButton(b);
            return button(b);
        }
        case ControlKind::GroupBox: {
            auto* g = new QGroupBox(text, this);
            g->setFocusPolicy(Qt::NoFocus);
            // The framed controls are siblings, not children, so the box goes to the bottom of the
            // stack, where it cannot cover those created before it.
            g->lower();
            return g;
        }
        case ControlKind::LText:
        case ControlKind::CText:
        case ControlKind::RText: {
            auto* l = new QLabel(text, this);
            Qt::Alignment align = c.kind == ControlKind::LText   ? Qt::AlignLeft
                                  : c.kind == ControlKind::CText ? Qt::AlignHCenter
                                                                 : Qt::AlignRight;
            l->setAlignment(align | Qt::AlignTop);
            l->setWordWrap(true);
            // Without this QLabel guesses the format and could take a text with tags in it for
            // rich text.
            l->setTextFormat(Qt::PlainText);
            return l;
        }
        case ControlKind::Edit: {
            auto* e = new QLineEdit(text, this);
            e->setReadOnly(c.style & ctl::kReadOnly);
            // textEdited() comes from the user's typing and not from setText(), so setItemText()
            // causes no notification.
            connect(e, &QLineEdit::textEdited, this, [report] { report(Notification::Changed); });
            return e;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(this);
            list->setHorizontalScrollBarPolicy((c.style & ctl::kHScroll) ? Qt::ScrollBarAsNeeded
                                                                         : Qt::ScrollBarAlwaysOff);
            list->setVerticalScrollBarPolicy((c.style & ctl::kVScroll) ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
            // Read back by addString(), which picks the line's place from it; Qt's own sorting
            // stays off.
            list->setProperty("karvoSorted", bool(c.style & ctl::kSorted));
            connect(list, &QListWidget::currentRowChanged, this, [report] { report(Notification::SelChange); });
            connect(list, &QListWidget::itemDoubleClicked, this, [report] { report(Notification::DoubleClicked); });
            return list;
        }
        case ControlKind::DropDownList: {
            auto* combo = new QComboBox(this);
            combo->setEditable(false);
            combo->setProperty("karvoSorted", bool(c.style & ctl::kSorted));
            connect(combo, &QComboBox::currentIndexChanged, this, [report] { report(Notification::SelChange); });
            return combo;
        }
        case ControlKind::HScrollBar: {
            auto* bar = new QScrollBar(Qt::Horizontal, this);
            connect(bar, &QScrollBar::valueChanged, this, [report] { report(Notification::Scrolled); });
            return bar;
        }
    }
    // A kind not handled above still gets a plain widget, since build() uses the result without a
    // null check.
    return new QWidget(this);
}

QWidget* TemplateDialog::control(int id) const {
    // The first match wins, so of several labels sharing -1 only the first can be reached by id.
    for (const auto& [cid, w] : controls_)
        if (cid == id) return w;
    return nullptr;
}

int TemplateDialog::idOf(const QWidget* widget) const {
    for (const auto& [cid, w] : controls_)
        if (w == widget) return cid;
    // Not -1, which is a valid id for labels.
    return -2;
}

void TemplateDialog::setItemText(int id, std::string_view text) {
    QWidget* w = control(id);
    const QString s = toQString(text);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(s);
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(s);
    if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(s);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(s);
}

std::string TemplateDialog::itemText(int id) const {
    QWidget* w = control(id);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return fromQString(b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) return fromQString(l->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) return fromQString(g->title());
    if (auto* e = qobject_cast<QLineEdit*>(w)) return fromQString(e->text());
    return {};
}

void TemplateDialog::setChecked(int id, bool checked) {
    if (auto* b = control<QAbstractButton>(id)) {
        // Lets a push button hold a mark too. The checked button of an exclusive group ignores
        // `false`: Qt clears it when another of the group is checked.
        b->setCheckable(true);
        b->setChecked(checked);
    }
}

bool TemplateDialog::isChecked(int id) const {
    auto* b = control<QAbstractButton>(id);
    return b && b->isChecked();
}

void TemplateDialog::setMaxLength(int id, int characters) {
    // QLineEdit also cuts a text that is already longer.
    if (auto* e = control<QLineEdit>(id)) e->setMaxLength(characters);
}

int TemplateDialog::addString(int id, std::string_view text, int64_t data) {
    QWidget* w = control(id);
    const QString s = toQString(text);
    const bool sorted = w && w->property("karvoSorted").toBool();
    const int pos = sorted ? sortedPosition(w, s) : lineCount(w);
    // Inserting can move the current line, and Qt signals that like a choice by the user. The flag
    // is a plain bool, not a count: a method that sets it must not call another that does, or the
    // inner one would lift it early.
    signalsQuiet_ = true;
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        auto* item = new QListWidgetItem(s);
        item->setData(kDataRole, QVariant::fromValue<qlonglong>(data));
        list->insertItem(pos, item);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->insertItem(pos, s, QVariant::fromValue<qlonglong>(data));
        // A drop-down list starts with no line chosen; the owner picks one.
        if (combo->count() == 1) combo->setCurrentIndex(-1);
    } else {
        signalsQuiet_ = false;
        // Also reached for an unknown id, where `w` is null.
        return -1;
    }
    signalsQuiet_ = false;
    return pos;
}

void TemplateDialog::clearStrings(int id) {
    signalsQuiet_ = true;
    if (auto* list = control<QListWidget>(id)) list->clear();
    if (auto* combo = control<QComboBox>(id)) combo->clear();
    signalsQuiet_ = false;
}

int TemplateDialog::stringCount(int id) const { return lineCount(control(id)); }

std::string TemplateDialog::stringAt(int id, int index) const {
    const QWidget* w = control(id);
    // The range is checked first because lineAt() does not do so.
    return index >= 0 && index < lineCount(w) ? fromQString(lineAt(w, index)) : std::string();
}

int64_t TemplateDialog::itemData(int id, int index) const {
    if (auto* list = control<QListWidget>(id))
        if (QListWidgetItem* item = list->item(index)) return item->data(kDataRole).toLongLong();
    if (auto* combo = control<QComboBox>(id))
        if (index >= 0 && index < combo->count()) return combo->itemData(index).toLongLong();
    // No such line or no list; a line whose stored data is -1 looks the same.
    return -1;
}

void TemplateDialog::setItemData(int id, int index, int64_t data) {
    if (auto* list = control<QListWidget>(id))
        if (QListWidgetItem* item = list->item(index)) item->setData(kDataRole, QVariant::fromValue<qlonglong>(data));
    if (auto* combo = control<QComboBox>(id))
        if (index >= 0 && index < combo->count()) combo->setItemData(index, QVariant::fromValue<qlonglong>(data));
}

int TemplateDialog::currentIndex(int id) const {
    if (auto* list = control<QListWidget>(id)) return list->currentRow();
    if (auto* combo = control<QComboBox>(id)) return combo->currentIndex();
    return -1;
}

void TemplateDialog::setCurrentIndex(int id, int index) {
    // Set by the program: no notification; only the user's changes notify.
    signalsQuiet_ = true;
    if (auto* list = control<QListWidget>(id)) list->setCurrentRow(index);
    if (auto* combo = control<QComboBox>(id)) combo->setCurrentIndex(index);
    signalsQuiet_ = false;
}

void TemplateDialog::setOwnerDraw(int id, OwnerDraw draw) {
    // OwnerDrawnButton has no Q_OBJECT macro, so qobject_cast could not tell it from other
    // buttons.
    if (auto* b = dynamic_cast<OwnerDrawnButton*>(control(id))) {
        b->draw = std::move(draw);
        b->update();
    }
}

int TemplateDialog::runModal() {
    // Set on each run, as showModeless() clears it on the same object.
    setModal(true);
    return execModal(*this);
}

void TemplateDialog::showModeless() {
    setModal(false);
    show();
}

void centreOnScreen(QWidget& window) {
    QScreen* screen = window.screen();
    if (!screen) return;
    // The whole screen, panels included. On one that starts at 1920 and is 1920 wide, a frame of
    // 400 goes to 1920 + 960 - 200 = 2680.
    const QRect area = screen->geometry();
    // Before the window is shown its frame is not known yet; the client size stands in.
    const QSize frame = window.isVisible() ? window.frameGeometry().size() : window.size();
    // move() places a window's frame.
    window.move(area.left() + area.width() / 2 - frame.width() / 2,
                area.top() + area.height() / 2 - frame.height() / 2);
}

}  // namespace karvo
