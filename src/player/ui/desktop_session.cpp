/*
 * Ties the program to the session bus, or lets it run alone where there is none. begin() decides
 * whether this process goes on and is what fills bus_, so it has to come before publish() and
 * screenSaver(). With bus_ empty, publish() returns at once and screenSaver() hands out an object
 * with nothing behind it. The published objects belong to this class and leave the bus before they
 * are destroyed.
 */
#include "player/ui/desktop_session.h"

#include <cstdio>

#include "platform/ui/screensaver.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/window_system.h"
#include "player/ui/bus_names.h"
#include "player/ui/bus_service.h"
#include "player/ui/core_remote.h"
#include "player/ui/mpris.h"

namespace karvo {

DesktopSession::DesktopSession() = default;

DesktopSession::~DesktopSession() {
    // The screen saver comes back before the bus objects go away.
    if (screenSaver_) screenSaver_->release();
    // service_ and mpris_ are members, so they still exist here; their paths come off the bus
    // while the objects behind them are alive.
    if (bus_) {
        bus_->unregisterObject(QString::fromLatin1(bus::kPlayerPath));
        bus_->unregisterObject(QString::fromLatin1(bus::kMprisPath));
    }
}

// One line per session: if publishing the player interface fails and then MPRIS fails too, the
// second message is dropped.
void DesktopSession::warnOnce(const QString& text) {
    if (warned_) return;
    warned_ = true;
    std::fprintf(stderr, "karvo: %s\n", text.toLocal8Bit().constData());
}

DesktopSession::Start DesktopSession::begin(const std::optional<std::string>& image, std::string* error) {
    QString why;
    bus_ = userSessionBus(&why);
    if (!bus_) {
        warnOnce(why + QStringLiteral("; running without desktop integration"));
        return Start::Run;
    }
    const QString service = QString::fromLatin1(bus::kService);
    switch (claimInstance(*bus_, service, &why)) {
        case InstanceClaim::First:
            return Start::Run;
        case InstanceClaim::AlreadyRunning: {
            const QString path = QString::fromLatin1(bus::kPlayerPath);
            const QString interface = QString::fromLatin1(bus::kPlayerInterface);
            // Load goes before Activate: a refused image returns here, and the other window is not
            // raised for it.
            if (image && !callRunningInstance(*bus_, service, path, interface, QStringLiteral("Load"), &why,
                                              {QString::fromStdString(*image)})) {
                if (error) *error = "the running player cannot load " + *image + ": " + why.toStdString();
                return Start::Refused;
            }
            // By now the image, if one was given, is loaded over there, so a failure to raise the
            // window is a warning and the result stays HandedOver.
            if (!callRunningInstance(*bus_, service, path, interface, QStringLiteral("Activate"), &why,
                                     {takeStartActivationToken()}))
                warnOnce(QStringLiteral("the running player did not come to the front: ") + why);
            return Start::HandedOver;
        }
        case InstanceClaim::Failed:
            break;
    }
    warnOnce(QStringLiteral("cannot take the bus name %1 (%2); running without desktop integration").arg(service, why));
    // With the connection dropped, onBus() is false and later calls behave as they do without a
    // bus.
    bus_.reset();
    return Start::Run;
}

void DesktopSession::publish(PlayerRemote& remote, WindowHooks hooks) {
    if (!bus_ || service_) return;
    service_ = std::make_unique<PlayerBusService>(remote, hooks);
    mpris_ = std::make_unique<MprisObject>(remote, hooks);
    if (!bus_->registerObject(QString::fromLatin1(bus::kPlayerPath), service_.get(), QDBusConnection::ExportAllSlots))
        warnOnce(QStringLiteral("cannot publish the player interface: ") + bus_->lastError().message());
    if (!mpris_->publish(*bus_)) warnOnce(QStringLiteral("cannot publish the media player interface"));
}

ScreenSaver& DesktopSession::screenSaver() {
    if (!screenSaver_) {
        // inhibit_ is declared before screenSaver_ and so destroyed after it, which keeps the raw
        // pointer passed below valid.
        if (bus_) inhibit_ = std::make_unique<ScreenSaverInhibit>(*bus_);
        screenSaver_ = std::make_unique<BusScreenSaver>(inhibit_.get());
    }
    return *screenSaver_;
}

}  // namespace karvo
