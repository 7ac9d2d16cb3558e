/*
 * Draws the main window's push buttons and track list with the program's own drawing code inside
 * Qt widgets. Qt keeps the behaviour (press, focus, popup, selection) and the paint methods
 * translate that state for the shared drawing functions. A track entry passes through drawEntry()
 * both in the open list, by way of the delegate, and in the closed box, so the two look alike.
 */
#include "player/ui/face_widgets.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "controls/main_face.h"
#include "platform/ui/canvas.h"

namespace karvo {
namespace {

// QRect::right() is the last pixel inside, while Rect ends one past it: a QRect at 10 with width
// 20 has right() 29 and becomes 10 to 30.
Rect toRect(const QRect& r) { return Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

class TrackItemDelegate final : public QStyledItemDelegate {
public:
    explicit TrackItemDelegate(TrackListBox* box) : QStyledItemDelegate(box), box_(box) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        // The track comes from the item data, not from the row, as the rows follow the play list's
        // order of tracks.
        box_->drawEntry(*p, option.rect, index.data(Qt::UserRole).toInt(), selected,
                        option.state & QStyle::State_HasFocus);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), face::kTrackItemHeight);
    }

private:
    TrackListBox* box_;
};

}  // namespace

FaceButton::FaceButton(QWidget* parent, const BitmapStore& bitmaps, bool bevel)
    : QAbstractButton(parent), bitmaps_(bitmaps), bevel_(bevel) {
    setFocusPolicy(Qt::TabFocus);
}

void FaceButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Canvas c(p, &bitmaps_);
    DrawItem item;
    item.rect = Rect{0, 0, width(), height()};
    item.focused = hasFocus();
    item.selected = isDown();
    // A repaint shows what the button is now: pressed while held down.
    item.action = isDown() ? DrawAction::Select : DrawAction::DrawEntire;
    state.pressed = false;
    if (bevel_)
        drawBevel(c, item, state);
    else
        drawImagePair(c, item, state);
}

TrackListBox::TrackListBox(QWidget* parent, const BitmapStore& bitmaps) : QComboBox(parent), bitmaps_(bitmaps) {
    setItemDelegate(new TrackItemDelegate(this));
    setFocusPolicy(Qt::TabFocus);
}

void TrackListBox::drawEntry(QPainter& p, const QRect& r, int track, bool selected, bool focused) const {
    // Both an unset `disc` function and one that returns null end here with nothing drawn.
    const CurrentDisc* d = disc ? disc() : nullptr;
    if (!d) return;
    Canvas c(p, &bitmaps_);
    c.setFont(font());
    face::drawTrackItem(c, toRect(r), track, *d, selected ? face::ItemLook::Selected : face::ItemLook::Normal, focused,
                        face::ItemColors{});
}

void TrackListBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The style contributes the frame and arrow; the entry's content is left to drawEntry() below.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    // setTrackList() leaves the index at -1, and then the box stays an empty frame.
    if (currentIndex() < 0) return;
    QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // The closed field has no selection of its own, so keyboard focus stands in for it.
    drawEntry(p, field, currentData().toInt(), hasFocus(), hasFocus());
}

}  // namespace karvo
