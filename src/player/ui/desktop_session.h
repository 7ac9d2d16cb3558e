#pragma once
#include <QDBusConnection>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "player/ui/window_hooks.h"

namespace karvo {

class MprisObject;
class PlayerBusService;
class PlayerRemote;
class ScreenSaver;
class ScreenSaverInhibit;

// The program's place on the desktop: one instance per user session, the
// player interface and MPRIS on the session bus, and the screen kept on.
// Without a usable session bus the program runs with one warning on stderr
// and none of these. GUI thread only; create it after the QApplication.
class DesktopSession {
public:
    enum class Start {
        Run,         // this is the one instance (or there is no bus): go on
        HandedOver,  // another instance runs, took the image and was asked to raise: exit 0
        Refused,     // another instance runs and could not load the image: exit 1 with the reason
    };

    DesktopSession();
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Before any window is shown: claims the instance name. When another
    // instance has it, `image` (an absolute path), if given, is loaded there.
    Start begin(const std::optional<std::string>& image = std::nullopt, std::string* error = nullptr);

    // The screen saver for the player core to hold off while it runs; does
    // nothing without a bus. Valid after begin() returned Run.
    ScreenSaver& screenSaver();

    // Once the player and its window exist: answers on the bus.
    // `remote` must outlive this object.
    void publish(PlayerRemote& remote, WindowHooks hooks);

    bool onBus() const { return bus_.has_value(); }

private:
    void warnOnce(const QString& text);

    std::optional<QDBusConnection> bus_;
    bool warned_ = false;
    std::unique_ptr<PlayerBusService> service_;
    std::unique_ptr<MprisObject> mpris_;
    std::unique_ptr<ScreenSaverInhibit> inhibit_;
    std::unique_ptr<ScreenSaver> screenSaver_;
};

}  // namespace karvo
