#pragma once
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "platform/ui/single_instance.h"
#include "player/ui/window_hooks.h"

namespace karvo {

class PlayerRemote;

// The player interface on the session bus: one method per message
// 5000-5015, then Raise, RunCommand and the virtual tray. Arguments a
// well-behaved sender would not send (a track or index out of range, a text
// over 1000 bytes) are answered with a D-Bus error and never reach the
// player. Calls from another user are refused.
//
// Methods whose effect may open a window or a message box answer first and
// act from the event loop, so a caller never waits on the user.
class PlayerBusService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.karvocd.Karvo.Player")

public:
    PlayerBusService(PlayerRemote& remote, WindowHooks hooks, QObject* parent = nullptr);

    // The error of the last call made directly (not over the bus); empty
    // after a call that succeeded.
    QString lastError() const { return lastError_; }

public Q_SLOTS:
    int TrackCount();                      // 5000
    QString Program();                     // 5001
    QString TrackName(int track);          // 5002
    int TrackLength(int track);            // 5003: seconds
    void SetProgram(const QString& text);  // 5004
    void UseProgram();                     // 5005
    void ResetMode();                      // 5006
    int DiscLoaded();                      // 5007: 1 or 0
    int DiscIndex();                       // 5008: -1 when none
    QVariantMap DiscRecord(int index);     // 5009
    void Repaint();                        // 5010
    void ReloadLyricsFont();               // 5011
    void OpenDatabase();                   // 5012
    void OpenLyrics();                     // 5013
    void OpenTiming();                     // 5014
    void OpenSyllables();                  // 5015

    void Raise();
    // Raise with the desktop's activation token, which a second start hands over.
    void Activate(const QString& activationToken);
    void RunCommand(int id);
    void Stage(const QString& mode);  // "on", "off" or "toggle"
    void OpenDrawer();
    void CloseDrawer();
    void Load(const QString& imagePath);

private:
    bool admit();  // clears the last error; false when the caller is refused
    void fail(const char* errorName, const QString& text);
    bool checkTrack(int track);
    void later(std::function<void()> action);

    PlayerRemote& remote_;
    WindowHooks hooks_;
    QString lastError_;
    OwnUserCallers callers_;
};

}  // namespace karvo
