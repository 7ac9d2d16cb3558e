#include "player/ui/mpris.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>
#include <QUrl>
#include <QMetaClassInfo>
#include <QMetaProperty>
#include <algorithm>

#include "platform/ui/qt_text.h"
#include "player/ui/bus_names.h"

namespace karvo {

namespace {

const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
// MPRIS's own value for "no current track".
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
// The drive is moved only while it plays: a held track stays where it is held.
bool seekable(const NowPlaying& now) { return now.discLoaded && now.track > 0 && now.state == PlaybackState::Playing; }

QVariantMap canFlags(const NowPlaying& now) {
    const bool disc = now.discLoaded;
    return {
        {QStringLiteral("CanGoNext"), disc},        {QStringLiteral("CanGoPrevious"), disc},
        {QStringLiteral("CanPlay"), disc},          {QStringLiteral("CanPause"), disc},
        {QStringLiteral("CanSeek"), seekable(now)},
    };
}

bool sameMetadata(const NowPlaying& a, const NowPlaying& b) {
    return a.track == b.track && a.lengthMs == b.lengthMs && a.title == b.title && a.artist == b.artist &&
           a.album == b.album && a.lyrics == b.lyrics;
}

QString loopText(bool repeat) { return repeat ? QStringLiteral("Playlist") : QStringLiteral("None"); }

}  // namespace

MprisObject::MprisObject(PlayerRemote& remote, WindowHooks hooks, QObject* parent)
    : QObject(parent), remote_(remote), hooks_(std::move(hooks)), bus_(QString()) {
    new MprisRootAdaptor(this);
    player_ = new MprisPlayerAdaptor(this);
    remote_.addObserver(*this);
    new MprisPropertiesAdaptor(this);
}

bool MprisObject::publish(QDBusConnection bus) {
    bus_ = bus;
    if (!bus_.registerObject(QString::fromLatin1(bus::kMprisPath), this)) return false;
    if (!bus_.registerService(QString::fromLatin1(bus::kMprisService))) {
        bus_.unregisterObject(QString::fromLatin1(bus::kMprisPath));
        return false;
    }
    last_ = remote_.nowPlaying();
    return true;
}

QString MprisObject::trackId(int track) {
    if (track <= 0) return kNoTrack;
    return QStringLiteral("/io/github/karvocd/Karvo/Track/%1").arg(track);
}

QVariantMap MprisObject::metadata(const NowPlaying& now) {
    QVariantMap m{{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId(now.track)))}};
    if (now.track <= 0) return m;
    m.insert(QStringLiteral("mpris:length"), qlonglong(now.lengthMs * 1000));
    m.insert(QStringLiteral("xesam:trackNumber"), now.track);
    m.insert(QStringLiteral("xesam:title"), toQString(now.title));
    m.insert(QStringLiteral("xesam:artist"), QStringList{toQString(now.artist)});
    m.insert(QStringLiteral("xesam:album"), toQString(now.album));
    if (!now.lyrics.empty()) m.insert(QStringLiteral("xesam:asText"), toQString(now.lyrics));
    return m;
}

QString MprisObject::playbackStatus(const NowPlaying& now) {
    switch (now.state) {
        case PlaybackState::Playing:
            return QStringLiteral("Playing");
        case PlaybackState::Paused:
            return QStringLiteral("Paused");
        case PlaybackState::Stopped:
            break;
    }
    return QStringLiteral("Stopped");
}

void MprisObject::refreshSoon() {
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        refresh();
    });
}

void MprisObject::refresh() {
    const NowPlaying now = remote_.nowPlaying();
    QVariantMap changed;
    if (now.state != last_.state) changed.insert(QStringLiteral("PlaybackStatus"), playbackStatus(now));
    if (now.repeat != last_.repeat) changed.insert(QStringLiteral("LoopStatus"), loopText(now.repeat));
    if (now.shuffle != last_.shuffle) changed.insert(QStringLiteral("Shuffle"), now.shuffle);
    if (now.volume != last_.volume) changed.insert(QStringLiteral("Volume"), now.volume);
    if (!sameMetadata(now, last_)) changed.insert(QStringLiteral("Metadata"), metadata(now));
    const QVariantMap flags = canFlags(now), lastFlags = canFlags(last_);
    for (auto it = flags.begin(); it != flags.end(); ++it)
        if (it.value() != lastFlags.value(it.key())) changed.insert(it.key(), it.value());

    last_ = now;
    if (!changed.isEmpty()) emitChanged(changed);
}

void MprisObject::positionJumped(DiscPosition to) {
    const int64_t us = (int64_t(to.minutes()) * 60 + to.seconds()) * 1'000'000 +
                       int64_t(to.frames()) * 1'000'000 / kFramesPerSecond;
    emit player_->Seeked(us);
}

bool MprisObject::admit() {
    // The adaptors' calls run with this object's bus context.
    if (!calledFromDBus() || callers_.admits(connection(), message())) return true;
    sendError(QString::fromLatin1(bus::kErrorAccessDenied), QString::fromLatin1(bus::kAccessDeniedText));
    return false;
}

void MprisObject::sendError(const QString& errorName, const QString& text) {
    if (calledFromDBus()) sendErrorReply(errorName, text);
}

void MprisObject::emitChanged(const QVariantMap& changed) {
    if (!bus_.isConnected()) return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(bus::kMprisPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList();
    bus_.send(signal);
}

MprisRootAdaptor::MprisRootAdaptor(MprisObject* parent) : QDBusAbstractAdaptor(parent), mpris_(parent) {}

// The disc images the virtual tray loads, as the desktop entry lists them.
QStringList MprisRootAdaptor::supportedUriSchemes() const { return {QStringLiteral("file")}; }
QStringList MprisRootAdaptor::supportedMimeTypes() const {
    return {QStringLiteral("application/x-cue"), QStringLiteral("application/x-cdrdao-toc"),
            QStringLiteral("application/x-nrg")};
}

bool MprisRootAdaptor::canQuit() const { return bool(mpris_->hooks().quit); }
bool MprisRootAdaptor::canRaise() const { return bool(mpris_->hooks().raise); }
QString MprisRootAdaptor::identity() const { return QStringLiteral("Karvo CD"); }
QString MprisRootAdaptor::desktopEntry() const { return QString::fromLatin1(bus::kService); }

void MprisRootAdaptor::Raise() {
    if (!mpris_->admit()) return;
    if (mpris_->hooks().raise) mpris_->hooks().raise({});
}

void MprisRootAdaptor::Quit() {
    if (!mpris_->admit()) return;
    if (mpris_->hooks().quit)
        QMetaObject::invokeMethod(
            mpris_, [h = mpris_->hooks().quit] { h(); }, Qt::QueuedConnection);
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisObject* parent) : QDBusAbstractAdaptor(parent), mpris_(parent) {}

QString MprisPlayerAdaptor::playbackStatus() const { return MprisObject::playbackStatus(now()); }
QString MprisPlayerAdaptor::loopStatus() const { return loopText(now().repeat); }

void MprisPlayerAdaptor::setLoopStatus(const QString& status) {
    if (!mpris_->admit()) return;
    if (!now().discLoaded) return;
    // The player repeats the whole order; "Track" is the nearest it has.
    mpris_->remote().setRepeat(status != u"None");
}

bool MprisPlayerAdaptor::shuffle() const { return now().shuffle; }

void MprisPlayerAdaptor::setShuffle(bool on) {
    if (!mpris_->admit()) return;
    const NowPlaying n = now();
    if (!n.discLoaded || n.shuffle == on) return;
    mpris_->remote().setShuffle(on);
}

QVariantMap MprisPlayerAdaptor::metadata() const { return MprisObject::metadata(now()); }
double MprisPlayerAdaptor::volume() const { return now().volume; }

void MprisPlayerAdaptor::setVolume(double level) {
    if (!mpris_->admit()) return;
    mpris_->remote().setVolume(std::clamp(level, 0.0, 1.0));
}

qlonglong MprisPlayerAdaptor::position() const { return now().positionMs * 1000; }
bool MprisPlayerAdaptor::canControlDisc() const { return now().discLoaded; }

bool MprisPlayerAdaptor::canSeek() const { return seekable(now()); }

// Without a disc the transport buttons would ask the user to insert one; a
// remote control just has nothing to do then.
void MprisPlayerAdaptor::Next() {
    if (!mpris_->admit()) return;
    if (!canControlDisc()) return;
    mpris_->remote().next();
}

void MprisPlayerAdaptor::Previous() {
    if (!mpris_->admit()) return;
    if (!canControlDisc()) return;
    mpris_->remote().previous();
}

void MprisPlayerAdaptor::Pause() {
    if (!mpris_->admit()) return;
    if (now().state != PlaybackState::Playing) return;
    mpris_->remote().playPause();
}

void MprisPlayerAdaptor::PlayPause() {
    if (!mpris_->admit()) return;
    if (!canControlDisc()) return;
    mpris_->remote().playPause();
}

void MprisPlayerAdaptor::Stop() {
    if (!mpris_->admit()) return;
    if (!canControlDisc()) return;
    mpris_->remote().stop();
}

void MprisPlayerAdaptor::Play() {
    if (!mpris_->admit()) return;
    const NowPlaying n = now();
    if (!n.discLoaded || n.state == PlaybackState::Playing) return;
    mpris_->remote().playPause();
}

void MprisPlayerAdaptor::Seek(qlonglong offsetUs) {
    if (!mpris_->admit()) return;
    const NowPlaying n = now();
    if (!seekable(n)) return;
    const int64_t target = std::max<int64_t>(0, n.positionMs + offsetUs / 1000);
    if (target > n.lengthMs) {
        Next();
        return;
    }
    mpris_->remote().seekTo(target);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong positionUs) {
    if (!mpris_->admit()) return;
    const NowPlaying n = now();
    if (!seekable(n) || trackId.path() != MprisObject::trackId(n.track)) return;
    const int64_t target = positionUs / 1000;
    if (target < 0 || target > n.lengthMs) return;
    mpris_->remote().seekTo(target);
}

void MprisPlayerAdaptor::OpenUri(const QString& uri) {
    if (!mpris_->admit()) return;
    const QUrl url(uri);
    std::string error;
    if (!url.isLocalFile()) {
        error = "only file:// images open, not \"" + fromQString(uri) + "\"";
    } else if (mpris_->remote().loadImage(fromQString(url.toLocalFile()), &error)) {
        return;  // the player hears of the disc at its next tick and tells
    }
    mpris_->sendError(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), toQString(error));
}

MprisPropertiesAdaptor::MprisPropertiesAdaptor(MprisObject* parent) : QDBusAbstractAdaptor(parent), mpris_(parent) {}

QObject* MprisPropertiesAdaptor::adaptorOf(const QString& interface) {
    for (QObject* child : mpris_->children()) {
        auto* adaptor = qobject_cast<QDBusAbstractAdaptor*>(child);
        if (!adaptor || adaptor == this) continue;
        const QMetaObject* meta = adaptor->metaObject();
        const int info = meta->indexOfClassInfo("D-Bus Interface");
        if (info >= 0 && interface == QLatin1StringView(meta->classInfo(info).value())) return adaptor;
    }
    mpris_->sendError(QStringLiteral("org.freedesktop.DBus.Error.UnknownInterface"),
                   QStringLiteral("no interface %1 here").arg(interface));
    return nullptr;
}

QDBusVariant MprisPropertiesAdaptor::Get(const QString& interface, const QString& name) {
    QObject* adaptor = adaptorOf(interface);
    if (!adaptor) return {};
    const int index = adaptor->metaObject()->indexOfProperty(name.toLatin1().constData());
    if (index < 0) {
        mpris_->sendError(QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty"),
                       QStringLiteral("no property %1 in %2").arg(name, interface));
        return {};
    }
    return QDBusVariant(adaptor->metaObject()->property(index).read(adaptor));
}

QVariantMap MprisPropertiesAdaptor::GetAll(const QString& interface) {
    QObject* adaptor = adaptorOf(interface);
    if (!adaptor) return {};
    QVariantMap all;
    const QMetaObject* meta = adaptor->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        all.insert(QString::fromLatin1(meta->property(i).name()), meta->property(i).read(adaptor));
    return all;
}

void MprisPropertiesAdaptor::Set(const QString& interface, const QString& name, const QDBusVariant& value) {
    if (!mpris_->admit()) return;
    QObject* adaptor = adaptorOf(interface);
    if (!adaptor) return;
    const int index = adaptor->metaObject()->indexOfProperty(name.toLatin1().constData());
    const QMetaProperty property = adaptor->metaObject()->property(index);
    if (index < 0 || !property.isWritable()) {
        mpris_->sendError(QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                       QStringLiteral("%1 cannot be set").arg(name));
        return;
    }
    QVariant v = value.variant();
    if (!v.convert(property.metaType()) || !property.write(adaptor, v))
        mpris_->sendError(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                       QStringLiteral("%1 takes a value of type %2").arg(name, QString::fromLatin1(property.typeName())));
}

}  // namespace karvo
