#pragma once
#include <QWidget>

#include "controls/face_reading.h"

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

// Marks `widget` as the face's `part`: screen readers then hear it through
// the FaceReader of its window. Installs the accessibility factory once.
void markFacePart(QWidget& widget, FacePart part);

}  // namespace karvo
