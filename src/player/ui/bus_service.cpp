/*
 * Turns calls on the player interface into calls on PlayerRemote or on the window hooks. A call
 * passes admit() first, then the checks on its arguments, and only then reaches the player; a
 * failed step goes through fail() and ends the call with an empty, zero or -1 result. Effects that
 * may wait on the user are queued with later(), so their checks must be finished before queuing,
 * while an error can still be part of the reply. lastError_ is shared by all calls and holds the
 * outcome of the latest one.
 */
#include "player/ui/bus_service.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>

#include "platform/ui/qt_text.h"
#include "platform/ui/single_instance.h"
#include "player/ui/bus_names.h"
#include "player/ui/player_remote.h"

namespace karvo {

PlayerBusService::PlayerBusService(PlayerRemote& remote, WindowHooks hooks, QObject* parent)
    : QObject(parent), remote_(remote), hooks_(std::move(hooks)) {}

// Clears lastError_ before anything else, so an error from an earlier call never outlives the next
// one. A direct call from inside the program has no D-Bus message to examine and is let in at
// once. On false the error reply has already been sent, and the slot must just return.
bool PlayerBusService::admit() {
    lastError_.clear();
    if (!calledFromDBus()) return true;
    const bool allowed = callers_.admits(connection(), message());
    if (!allowed) fail(bus::kErrorAccessDenied, QString::fromLatin1(bus::kAccessDeniedText));
    return allowed;
}

// Records the error as "name: text" for direct callers and also sends it as the reply when a bus
// call is being served. It does not leave the slot, so callers return right after it.
void PlayerBusService::fail(const char* errorName, const QString& text) {
    lastError_ = QString::fromLatin1(errorName) + QStringLiteral(": ") + text;
    if (calledFromDBus()) sendErrorReply(QString::fromLatin1(errorName), text);
}

// Reads the count anew on each call because the disc can change between calls. With 12 tracks, 0
// and 13 fail; with a count of 0 every track fails, and the text then names the missing disc
// instead of a range 1..0.
bool PlayerBusService::checkTrack(int track) {
    const int count = remote_.trackCount();
    if (track >= 1 && track <= count) return true;
    fail(bus::kErrorOutOfRange, count == 0 ? QStringLiteral("track %1: no disc is loaded").arg(track)
                                           : QStringLiteral("track %1 is not in 1..%2").arg(track).arg(count));
    return false;
}

// A zero timer runs the action on the next pass of the event loop, after the slot has returned.
// Passing this as context drops the action if the service is destroyed first. Actions must capture
// their arguments by value, since the slot's own are gone by then.
void PlayerBusService::later(std::function<void()> action) {
    QTimer::singleShot(0, this, std::move(action));
}

int PlayerBusService::TrackCount() {
    if (!admit()) return 0;
    return remote_.trackCount();
}

QString PlayerBusService::Program() {
    if (!admit()) return {};
    return toQString(remote_.prgList());
}

QString PlayerBusService::TrackName(int track) {
    // The order matters: admit() clears the last error and must run before checkTrack() sets one,
    // and a refused caller gets a single error reply.
    if (!admit() || !checkTrack(track)) return {};
    return toQString(remote_.trackName(track));
}

int PlayerBusService::TrackLength(int track) {
    if (!admit() || !checkTrack(track)) return 0;
    return remote_.trackLengthSeconds(track);
}

void PlayerBusService::SetProgram(const QString& text) {
    if (!admit()) return;
    const std::string bytes = fromQString(text);
    // Measured after conversion, because the limit counts bytes while QString::size() counts
    // UTF-16 units. 1000 bytes pass and 1001 fail, leaving the stored program as it was.
    if (bytes.size() > static_cast<size_t>(bus::kMaxProgramBytes)) {
        fail(bus::kErrorTooLong,
             QStringLiteral("the program is %1 bytes, at most %2 fit").arg(bytes.size()).arg(bus::kMaxProgramBytes));
        return;
    }
    remote_.setPrgList(bytes);
}

void PlayerBusService::UseProgram() {
    if (!admit()) return;
    remote_.useProgram();
}

void PlayerBusService::ResetMode() {
    if (!admit()) return;
    remote_.resetMode();
}

int PlayerBusService::DiscLoaded() {
    if (!admit()) return 0;
    return remote_.discLoaded() ? 1 : 0;
}

int PlayerBusService::DiscIndex() {
    if (!admit()) return -1;
    return remote_.discIndex();
}

QVariantMap PlayerBusService::DiscRecord(int index) {
    if (!admit()) return {};
    const std::optional<DiscSummary> found = remote_.discRecord(index);
    // An absent record is the only sign of a bad index; there is no separate range check here.
    if (!found) {
        fail(bus::kErrorOutOfRange, QStringLiteral("the database holds no disc at index %1").arg(index));
        return {};
    }
    const DiscSummary& r = *found;
    return {
        {QStringLiteral("discKey"), toQString(r.discKey)},
        {QStringLiteral("lastPosition"), toQString(r.lastPosition)},
        {QStringLiteral("artist"), toQString(r.artist)},
        {QStringLiteral("title"), toQString(r.title)},
        {QStringLiteral("playList"), toQString(r.playList)},
        {QStringLiteral("prgList"), toQString(r.prgList)},
        {QStringLiteral("shuffle"), r.shuffle},
        {QStringLiteral("program"), r.program},
        {QStringLiteral("repeat"), r.repeat},
    };
}

void PlayerBusService::Repaint() {
    if (!admit()) return;
    remote_.repaint();
}

void PlayerBusService::ReloadLyricsFont() {
    if (!admit()) return;
    remote_.reloadLyricsFont();
}

void PlayerBusService::OpenDatabase() {
    if (!admit()) return;
    later([this] { remote_.openDatabase(); });
}

void PlayerBusService::OpenLyrics() {
    if (!admit()) return;
    later([this] { remote_.openLyrics(); });
}

void PlayerBusService::OpenTiming() {
    if (!admit()) return;
    later([this] { remote_.openTiming(); });
}

void PlayerBusService::OpenSyllables() {
    if (!admit()) return;
    later([this] { remote_.openSyllables(); });
}

// Activate() does the admission check, which works because both run on the same object within the
// same bus call.
void PlayerBusService::Raise() { Activate({}); }

void PlayerBusService::Activate(const QString& activationToken) {
    if (!admit()) return;
    if (!hooks_.raise) {
        fail(bus::kErrorUnavailable, QStringLiteral("the player has no window to raise"));
        return;
    }
    hooks_.raise(activationToken);
}

void PlayerBusService::RunCommand(int id) {
    if (!admit()) return;
    // The hooks are tested before hasCommand is called, as calling an unset one would fail. A
    // player without these hooks thus answers like one that lacks the command.
    if (!hooks_.hasCommand || !hooks_.runCommand || !hooks_.hasCommand(id)) {
        fail(bus::kErrorUnknownCommand, QStringLiteral("the menu has no command %1").arg(id));
        return;
    }
    later([this, id] { hooks_.runCommand(id); });
}

void PlayerBusService::Stage(const QString& mode) {
    if (!admit()) return;
    // Stays empty for "toggle", which the stage hook receives as no fixed state. The words are
    // compared exactly, so "On" is an error.
    std::optional<bool> on;
    if (mode == u"on")
        on = true;
    else if (mode == u"off")
        on = false;
    else if (mode != u"toggle") {
        fail(bus::kErrorOutOfRange, QStringLiteral("the stage is \"on\", \"off\" or \"toggle\", not \"%1\"").arg(mode));
        return;
    }
    if (!hooks_.stage) {
        fail(bus::kErrorUnavailable, QStringLiteral("the player has no stage display"));
        return;
    }
    later([this, on] { hooks_.stage(on); });
}

void PlayerBusService::OpenDrawer() {
    if (!admit()) return;
    std::string error;
    // Runs before the reply instead of through later(), because the caller is to learn whether the
    // drive obeyed, and the reason if not.
    if (!remote_.openDrawer(&error)) fail(bus::kErrorFailed, toQString(error));
}

void PlayerBusService::CloseDrawer() {
    if (!admit()) return;
    std::string error;
    if (!remote_.closeDrawer(&error)) fail(bus::kErrorFailed, toQString(error));
}

void PlayerBusService::Load(const QString& imagePath) {
    if (!admit()) return;
    // A relative path would be resolved against the player's working directory, not the caller's,
    // so it is refused before the drive sees it.
    if (imagePath.isEmpty() || !imagePath.startsWith(u'/')) {
        fail(bus::kErrorFailed, QStringLiteral("the image path must be absolute: \"%1\"").arg(imagePath));
        return;
    }
    std::string error;
    if (!remote_.loadImage(fromQString(imagePath), &error)) fail(bus::kErrorFailed, toQString(error));
}

}  // namespace karvo
