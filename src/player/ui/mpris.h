#pragma once
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "player/player_observer.h"
#include "platform/ui/single_instance.h"
#include "player/ui/player_remote.h"
#include "player/ui/window_hooks.h"

namespace karvo {

class MprisPlayerAdaptor;

// The player as a desktop media player (MPRIS 2): media keys, panels and
// tools such as playerctl drive it through the transport commands. Lives on
// the bus at /org/mpris/MediaPlayer2. It hears of the player's changes as
// its observer: the changes of one turn of the event loop go out as one
// PropertiesChanged with the properties whose values differ from the last
// announcement, and each jump of the position as one Seeked.
class MprisObject : public QObject, public PlayerObserver, protected QDBusContext {
    Q_OBJECT

public:
    // Subscribes to `remote`; the player behind it must not outlive this
    // object (the program makes the desktop session before the player).
    MprisObject(PlayerRemote& remote, WindowHooks hooks, QObject* parent = nullptr);

    // Registers the object and the name org.mpris.MediaPlayer2.karvo on
    // `bus`; false when either fails (the player runs on without it).
    bool publish(QDBusConnection bus);

    // Compares the player with the last announcement and signals the
    // differences; what a change notification leads to.
    void refresh();

    PlayerRemote& remote() { return remote_; }
    const WindowHooks& hooks() const { return hooks_; }

    // PlayerObserver
    void stateChanged(PlayState) override { refreshSoon(); }
    void trackChanged(int) override { refreshSoon(); }
    void positionJumped(DiscPosition to) override;
    void modeChanged(ModeState) override { refreshSoon(); }
    void repeatChanged(bool) override { refreshSoon(); }
    void discNamesChanged() override { refreshSoon(); }
    void lyricsLoaded(bool) override { refreshSoon(); }
    void volumeChanged() override { refreshSoon(); }
    // False, with the player interface's error sent back, when the bus call
    // being served (a method or a property write on either adaptor) comes
    // from another user; true outside a bus call.
    bool admit();
    // Answers the bus call being served with the error `errorName`.
    void sendError(const QString& errorName, const QString& text);

    static QString trackId(int track);
    static QVariantMap metadata(const NowPlaying& now);
    static QString playbackStatus(const NowPlaying& now);

private:
    void emitChanged(const QVariantMap& changed);
    // Once the core's work of this turn is done.
    void refreshSoon();

    PlayerRemote& remote_;
    WindowHooks hooks_;
    QDBusConnection bus_;
    MprisPlayerAdaptor* player_ = nullptr;
    bool refreshQueued_ = false;
    NowPlaying last_;
    OwnUserCallers callers_;
};

// org.mpris.MediaPlayer2
class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)

public:
    explicit MprisRootAdaptor(MprisObject* parent);
    bool canQuit() const;
    bool canRaise() const;
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    QStringList supportedUriSchemes() const;
    QStringList supportedMimeTypes() const;

public Q_SLOTS:
    void Raise();
    void Quit();

private:
    MprisObject* mpris_;
};

// org.mpris.MediaPlayer2.Player
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QString LoopStatus READ loopStatus WRITE setLoopStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(bool Shuffle READ shuffle WRITE setShuffle)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canControlDisc)
    Q_PROPERTY(bool CanGoPrevious READ canControlDisc)
    Q_PROPERTY(bool CanPlay READ canControlDisc)
    Q_PROPERTY(bool CanPause READ canControlDisc)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)

public:
    explicit MprisPlayerAdaptor(MprisObject* parent);

    QString playbackStatus() const;
    QString loopStatus() const;
    void setLoopStatus(const QString& status);
    double rate() const { return 1.0; }
    void setRate(double) {}  // the drive plays at one speed
    bool shuffle() const;
    void setShuffle(bool on);
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double level);
    qlonglong position() const;  // microseconds into the track
    bool canControlDisc() const;
    bool canSeek() const;
    bool canControl() const { return true; }

public Q_SLOTS:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offsetUs);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs);
    // Loads a file:// disc image into the virtual tray; other schemes and
    // images that do not load are answered with an error.
    void OpenUri(const QString& uri);

Q_SIGNALS:
    void Seeked(qlonglong positionUs);

private:
    NowPlaying now() const { return mpris_->remote().nowPlaying(); }

    MprisObject* mpris_;
};

// org.freedesktop.DBus.Properties of the MPRIS object, in place of the bus
// library's own: that one writes properties outside any call context, so a
// write could not tell who asked for it.
class MprisPropertiesAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")
    // The bus library lists the standard interface already.
    Q_CLASSINFO("D-Bus Introspection", "")

public:
    explicit MprisPropertiesAdaptor(MprisObject* parent);

public Q_SLOTS:
    QDBusVariant Get(const QString& interface, const QString& name);
    QVariantMap GetAll(const QString& interface);
    void Set(const QString& interface, const QString& name, const QDBusVariant& value);

private:
    // The adaptor of `interface`, or null with the error sent.
    QObject* adaptorOf(const QString& interface);

    MprisObject* mpris_;
};

}  // namespace karvo
