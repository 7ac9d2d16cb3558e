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

constexpr const char* kPartProperty = "karvoFacePart";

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
                return uiText(r.value);
            default:
                return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const FaceReading r = reading();
        if (r.on) {
            s.checkable = true;
            s.checked = *r.on;
        }
        if (r.role == ReadingRole::Text) s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface && reading().range)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // A screen reader presses the buttons as a click would.
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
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
        const auto* reader = dynamic_cast<const FaceReader*>(widget()->window());
        return reader ? reader->faceReading(part_) : FaceReading{};
    }
    ReadingRange range() const { return reading().range.value_or(ReadingRange{}); }
    QAbstractButton* button() const { return qobject_cast<QAbstractButton*>(widget()); }

    FacePart part_;
};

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
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void markFacePart(QWidget& widget, FacePart part) {
    static const bool installed = [] {
        QAccessible::installFactory(facePartFactory);
        return true;
    }();
    (void)installed;
    widget.setProperty(kPartProperty, static_cast<int>(part));
}

}  // namespace karvo
