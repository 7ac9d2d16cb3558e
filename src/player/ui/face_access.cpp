/*
 * Gives screen readers an account of the main window's face, whose parts are partly real widgets
 * and partly only drawn. markFacePart() stores a part number on a widget; when Qt asks for that
 * widget's accessible object, the factory finds the number and makes one that puts its questions
 * to the window's FaceReader. FaceTeller covers the other direction: notices mark parts, and one
 * delayed tell() compares the marked parts with what was last told and sends events for the
 * differences. Both sides read through the same FaceReading, so answers and events agree.
 */
#include "player/ui/face_access.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QPainter>
#include <QVariant>

#include "platform/ui/qt_text.h"

namespace karvo {
namespace {

// Written by markFacePart() and read by facePartFactory(); a widget without it keeps Qt's own
// accessible object.
constexpr const char* kPartProperty = "karvoFacePart";

// Qt's AT-SPI bridge carries a value only for parts with numbers (the value
// interface) and for lists; a toggle is heard by its state. The other parts'
// words reach screen readers as their description.
bool valueAsDescription(const FaceReading& r) {
    return !r.range && r.role != ReadingRole::List && r.role != ReadingRole::Toggle;
}

// What a part shows, in the user's language unless it is the user's own words.
QString shownValue(const FaceReading& r) { return r.valueIsWords ? toQString(r.value) : uiText(r.value); }

// Takes a temporary: the event lives until the end of the caller's statement, and
// updateAccessibility() needs it no longer than the call.
void send(QAccessibleEvent&& event) { QAccessible::updateAccessibility(&event); }

QAccessible::Role qtRole(ReadingRole role) {
    switch (role) {
        case ReadingRole::Text:
            return QAccessible::StaticText;
        case ReadingRole::List:
            return QAccessible::ComboBox;
        case ReadingRole::Button:
            return QAccessible::Button;
        case ReadingRole::Toggle:
            return QAccessible::CheckBox;
        case ReadingRole::Slider:
            return QAccessible::Slider;
        case ReadingRole::Dial:
            return QAccessible::Dial;
    }
    return QAccessible::StaticText;
}

// One part of the face, read afresh from the window on every question.
class FacePartAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    FacePartAccessible(QWidget* widget, FacePart part) : QAccessibleWidget(widget), part_(part) {}

    QAccessible::Role role() const override { return qtRole(reading().role); }
    QString text(QAccessible::Text t) const override {
        const FaceReading r = reading();
        switch (t) {
            case QAccessible::Name:
                return uiText(r.name);
            case QAccessible::Value:
                return shownValue(r);
            case QAccessible::Description:
                // The same words are given for Value and Description here; the parts with a range,
                // the lists and the toggles keep Qt's description.
                if (valueAsDescription(r)) return shownValue(r);
                return QAccessibleWidget::text(t);
            default:
                return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const FaceReading r = reading();
        // An empty `on` means the part has no on/off state at all; a part that is switched off
        // still holds false and is reported as checkable.
        if (r.on) {
            s.checkable = true;
            s.checked = *r.on;
        }
        if (r.role == ReadingRole::Text) s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Decided at each query from the present reading: a part without a range offers no value
        // interface, so it is not read out as a number.
        if (type == QAccessible::ValueInterface && reading().range)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // A screen reader presses the buttons as a click would.
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // button() is null for drawn parts and for the track list, so they gain no press action.
        // Put first, press comes before whatever actions the base class lists.
        if (button()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && button())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

    // The player's state sets these values; a screen reader only reads them.
    QVariant currentValue() const override { return range().current; }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return range().maximum; }
    QVariant minimumValue() const override { return range().minimum; }
    QVariant minimumStepSize() const override { return 1; }

private:
    FaceReading reading() const {
        // Looked up at each question instead of being stored, so no pointer to the window can go
        // stale. If the top-level window is no FaceReader, the part answers with an empty reading.
        const auto* reader = dynamic_cast<const FaceReader*>(widget()->window());
        return reader ? reader->faceReading(part_) : FaceReading{};
    }
    ReadingRange range() const { return reading().range.value_or(ReadingRange{}); }
    QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(widget()); }

    FacePart part_;
};

// Qt calls this for objects of many kinds; null means "not mine" and leaves the object to the
// other factories.
QAccessibleInterface* facePartFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    const QVariant part = widget->property(kPartProperty);
    if (!part.isValid()) return nullptr;
    return new FacePartAccessible(widget, static_cast<FacePart>(part.toInt()));
}

}  // namespace

FacePartWidget::FacePartWidget(FacePart part, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::TabFocus);
    markFacePart(*this, part);
}

void FacePartWidget::paintEvent(QPaintEvent*) {
    if (!hasFocus()) return;
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // A one-pixel outline extends one pixel past the rectangle's width and height: for a widget
    // 100 wide, a rectangle of width 99 covers columns 0 to 99, and the right edge stays inside.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

FaceTeller::FaceTeller(const FaceReader& reader, std::function<QWidget*(FacePart)> partWidget)
    : reader_(reader), partWidget_(std::move(partWidget)) {
    // A single shot of 0 ms fires when control is back in the event loop, so marks made during one
    // piece of work share one check.
    check_.setSingleShot(true);
    check_.setInterval(0);
    QObject::connect(&check_, &QTimer::timeout, [this] { tell(); });
    QAccessible::installActivationObserver(this);
}

FaceTeller::~FaceTeller() { QAccessible::removeActivationObserver(this); }

void FaceTeller::accessibilityActiveChanged(bool active) {
    if (!active) return;
    // The starting point for a new listener. Without it tell() would compare with empty or
    // outdated readings and announce things that did not change.
    for (FacePart part : kFaceParts) told_[part] = reader_.faceReading(part);
}

void FaceTeller::mark(FacePart part) {
    if (!QAccessible::isActive()) return;
    marked_.set(static_cast<size_t>(part));
    if (!check_.isActive()) check_.start();
}

// The notices below only name the parts that may read differently; whether anything is said is
// settled by the comparison in tell().
void FaceTeller::stateChanged(PlayState) {
    for (FacePart part : {FacePart::PlayButton, FacePart::TrackSlider, FacePart::LyricBand}) mark(part);
}
void FaceTeller::trackChanged(int) {
    for (FacePart part : {FacePart::PlaylistSlider, FacePart::TrackSlider, FacePart::LyricBand}) mark(part);
}
void FaceTeller::positionJumped(DiscPosition) {
    for (FacePart part : {FacePart::TrackSlider, FacePart::LyricBand}) mark(part);
}
void FaceTeller::modeChanged(ModeState) { mark(FacePart::ModeButton); }
void FaceTeller::repeatChanged(bool) { mark(FacePart::RepeatButton); }
void FaceTeller::lyricsLoaded(bool) { mark(FacePart::LyricBand); }
void FaceTeller::volumeChanged() { mark(FacePart::VolumeKnob); }

void FaceTeller::tell() {
    // Taken and cleared before any event goes out, so a part marked while events are being sent is
    // kept for the next check. Clearing comes before the isActive() test, so old marks do not wait
    // for a later listener.
    const auto marked = marked_;
    marked_.reset();
    if (!QAccessible::isActive()) return;
    for (FacePart part : kFaceParts) {
        QWidget* widget = marked[static_cast<size_t>(part)] ? partWidget_(part) : nullptr;
        if (!widget) continue;
        const FaceReading now = reader_.faceReading(part);
        FaceReading& told = told_[part];
        if (now.name != told.name) send(QAccessibleEvent(widget, QAccessible::NameChanged));
        if (now.on != told.on) {
            // In a state change event the flags name which states changed, not their new values,
            // so `checked` is set for switching off as well.
            QAccessible::State checked;
            checked.checked = true;
            send(QAccessibleStateChangeEvent(widget, checked));
        }
        // A range takes precedence and sends its number. A list or toggle without a range sends
        // nothing at this step.
        if (now.value != told.value || now.range != told.range) {
            if (now.range)
                send(QAccessibleValueChangeEvent(widget, now.range->current));
            else if (valueAsDescription(now))
                send(QAccessibleEvent(widget, QAccessible::DescriptionChanged));
        }
        // Stored after the comparison. A value that goes from A to B and back to A before the
        // check equals what was told, and nothing is sent.
        told = now;
    }
}

void markFacePart(QWidget& widget, FacePart part) {
    // A function-local static runs its initializer once, however many widgets are marked.
    static const bool installed = [] {
        QAccessible::installFactory(facePartFactory);
        return true;
    }();
    (void)installed;
    widget.setProperty(kPartProperty, static_cast<int>(part));
}

}  // namespace karvo
