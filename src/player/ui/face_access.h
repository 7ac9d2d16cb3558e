#pragma once
#include <QAccessible>
#include <QTimer>
#include <QWidget>
#include <bitset>
#include <functional>
#include <map>

#include "controls/face_reading.h"
#include "player/player_observer.h"

namespace karvo {

// Asked by the accessible parts of the main window what they show. The main
// window gathers it from the player; the words come from readFace.
class FaceReader {
public:
    virtual ~FaceReader() = default;
    virtual FaceReading faceReading(FacePart part) const = 0;
};

// A drawn part of the face as a child the Tab key and screen readers reach.
// It paints only a focus frame and lets the mouse through to the window,
// which keeps drawing the part and handling its gestures.
class FacePartWidget final : public QWidget {
public:
    FacePartWidget(FacePart part, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

// Tells screen readers when a part of the face reads differently from what
// they were last told: a new value, a toggle's state, a new name. A listener
// that comes hears what changes after it came; what is there it reads. Parts are
// marked as the player's notices and the window's drawing calls come in,
// halfway through the player's work; one check once that work is done reads
// the marked parts and compares. While no accessibility client listens
// nothing is read, compared or sent. GUI thread.
class FaceTeller final : public PlayerObserver, public QAccessible::ActivationObserver {
public:
    // `partWidget` gives the widget that stands for a part; both must outlive the teller.
    FaceTeller(const FaceReader& reader, std::function<QWidget*(FacePart)> partWidget);
    ~FaceTeller() override;

    // `part` may read differently by the time the current work is done.
    void mark(FacePart part);

    void stateChanged(PlayState) override;
    void trackChanged(int) override;
    void positionJumped(DiscPosition) override;
    void modeChanged(ModeState) override;
    void repeatChanged(bool) override;
    void lyricsLoaded(bool) override;
    void volumeChanged() override;

    void accessibilityActiveChanged(bool active) override;

private:
    void tell();

    const FaceReader& reader_;
    std::function<QWidget*(FacePart)> partWidget_;
    std::bitset<std::size(kFaceParts)> marked_;
    std::map<FacePart, FaceReading> told_;
    QTimer check_;
};

// Marks `widget` as the face's `part`: screen readers then hear it through
// the FaceReader of its window. Installs the accessibility factory once.
void markFacePart(QWidget& widget, FacePart part);

}  // namespace karvo
