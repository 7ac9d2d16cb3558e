/*
 * Picks a window's presenter on first use, X11 before Wayland, and remembers the outcome, so a
 * failed attempt is not repeated on later calls.
 */
#include "platform/ui/area_presenter.h"

#include "platform/ui/wayland_area_presenter.h"
#include "platform/ui/x11_area_presenter.h"

#include <QWidget>

namespace karvo {

PresenterSlot::PresenterSlot(QWidget& window) : window_(window) {}
PresenterSlot::~PresenterSlot() = default;

PresenterSlot::Straight PresenterSlot::get() {
    const qreal dpr = window_.devicePixelRatioF();
    const int ratio = static_cast<int>(dpr);
    // A ratio of 1.5 truncates to 1 and differs, so this returns before anyRatio() could create a
    // presenter.
    if (ratio != dpr) return {};
    return {anyRatio(), ratio};
}

AreaPresenter* PresenterSlot::anyRatio() {
    if (!tried_) {
        tried_ = true;
        if (qEnvironmentVariable("KARVO_DIRECT_BAND") != QLatin1String("0")) {
            presenter_ = X11AreaPresenter::create(window_);
            if (!presenter_) presenter_ = WaylandAreaPresenter::create(window_);
        }
    }
    return presenter_.get();
}

}  // namespace karvo
