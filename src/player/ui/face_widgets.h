#pragma once
#include <QAbstractButton>
#include <QComboBox>
#include <functional>

#include "controls/buttons.h"

namespace karvo {

class BitmapStore;
struct CurrentDisc;

// An owner-drawn push button of the main window: a BitmapButton shows its
// bitmap's upper or lower half, the repeat button a bevelled face.
class FaceButton final : public QAbstractButton {
public:
    FaceButton(QWidget* parent, const BitmapStore& bitmaps, bool bevel);
    BitmapButton state;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const BitmapStore& bitmaps_;
    bool bevel_;
};

// Track list 107: owner-drawn entries of 21 pixels, each holding its track
// number as item data.
class TrackListBox final : public QComboBox {
public:
    TrackListBox(QWidget* parent, const BitmapStore& bitmaps);
    // The disc whose tracks the entries show; none draws nothing.
    std::function<const CurrentDisc*()> disc;

    void drawEntry(QPainter& p, const QRect& r, int track, bool selected, bool focused) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const BitmapStore& bitmaps_;
};

}  // namespace karvo
