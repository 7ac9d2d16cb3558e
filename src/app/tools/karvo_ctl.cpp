// karvo-ctl: asks the running Karvo CD player over the session bus.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "player/commands.h"
#include "player/ui/bus_names.h"

namespace {

// What a command takes after its name. This settles how many words are accepted, how the word is
// checked and what the help shows.
enum class Arg { None, Number, Text, Image, Switch };
// How the first value of the player's answer is printed.
enum class Shows { Nothing, Number, Text, Record };

// One row drives everything about a command: its help line, the lookup by name, the argument
// check, the bus method called and the printing of the answer.
struct Command {
    const char* name;
    const char* method;
    Arg arg;
    Shows shows;
    const char* help;
};

constexpr Command kCommands[] = {
    {"track-count", "TrackCount", Arg::None, Shows::Number, "number of tracks of the disc, 0 without one"},
    {"program", "Program", Arg::None, Shows::Text, "the programmed order (two-digit items and SI markers)"},
    {"track-name", "TrackName", Arg::Number, Shows::Text, "name of track N"},
    {"track-length", "TrackLength", Arg::Number, Shows::Number, "length of track N in seconds"},
    {"set-program", "SetProgram", Arg::Text, Shows::Nothing, "replace the program by TEXT (at most 1000 bytes)"},
    {"use-program", "UseProgram", Arg::None, Shows::Nothing, "switch to programmed play"},
    {"reset-mode", "ResetMode", Arg::None, Shows::Nothing, "reset the mode button after an abandoned program edit"},
    {"disc-loaded", "DiscLoaded", Arg::None, Shows::Number, "1 while a disc is loaded, else 0"},
    {"disc-index", "DiscIndex", Arg::None, Shows::Number, "the disc's place in the database, -1 when none"},
    {"disc-record", "DiscRecord", Arg::Number, Shows::Record, "the stored disc record at index N"},
    {"repaint", "Repaint", Arg::None, Shows::Nothing, "repaint the main window"},
    {"reload-lyrics-font", "ReloadLyricsFont", Arg::None, Shows::Nothing, "rebuild the lyrics font"},
    {"open-database", "OpenDatabase", Arg::None, Shows::Nothing, "open the disc database viewer"},
    {"open-lyrics", "OpenLyrics", Arg::None, Shows::Nothing, "open the lyrics window for the current track"},
    {"open-timing", "OpenTiming", Arg::None, Shows::Nothing, "open the timing dialog for the current track"},
    {"open-syllables", "OpenSyllables", Arg::None, Shows::Nothing, "open the syllable editor for the current track"},
    {"raise", "Raise", Arg::None, Shows::Nothing, "bring the player's window to the front"},
    {"command", "RunCommand", Arg::Number, Shows::Nothing, "run menu command ID (listed below)"},
    {"stage", "Stage", Arg::Switch, Shows::Nothing, "the full-screen stage display on, off, or (no argument) toggled"},
    {"open-drawer", "OpenDrawer", Arg::None, Shows::Nothing, "open the virtual tray"},
    {"close-drawer", "CloseDrawer", Arg::None, Shows::Nothing, "close the virtual tray"},
    {"load", "Load", Arg::Image, Shows::Nothing, "put disc image IMAGE (.cue, .toc, .nrg) in the virtual tray"},
};

// Fields of a disc record in the order they are stored.
constexpr const char* kRecordFields[] = {"discKey", "lastPosition", "artist",  "title", "playList",
                                         "prgList", "shuffle",      "program", "repeat"};

// The text starts with a blank so that it can be joined straight to the command's name.
const char* argName(const Command& c) {
    switch (c.arg) {
        case Arg::None:
            return "";
        case Arg::Number:
            return std::string_view(c.name) == "command" ? " ID" : " N";
        case Arg::Text:
            return " TEXT";
        case Arg::Image:
            return " IMAGE";
        case Arg::Switch:
            return " [on|off]";
    }
    return "";
}

void usage(FILE* to) {
    std::fprintf(to,
                 "Usage: karvo-ctl COMMAND [ARGUMENT]\n"
                 "Asks the running Karvo CD player. Results go to standard output; errors to\n"
                 "standard error with exit status 1.\n\nCommands:\n");
    for (const Command& c : kCommands) {
        // Name and argument are joined first so that the padding covers both: "stage [on|off]" is
        // 14 characters and gets 8 blanks to reach the column.
        const QString left = QString::fromLatin1(c.name) + QString::fromLatin1(argName(c));
        std::fprintf(to, "  %-22s %s\n", left.toLatin1().constData(), c.help);
    }
    std::fprintf(to, "\nMenu commands for \"command ID\" (each runs while the player offers it):\n");
    for (const karvo::CommandEntry& c : karvo::commandSpecs()) std::fprintf(to, "  %-22d %s\n", c.id, c.name);
}

// Returns the exit status, so a caller can report and leave in one statement.
int fail(const QString& text) {
    std::fprintf(stderr, "karvo-ctl: %s\n", text.toLocal8Bit().constData());
    return 1;
}

void printLine(const QString& text) { std::printf("%s\n", text.toUtf8().constData()); }

QString showValue(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return v.toString();
}

// Sends the call on a connection of our own and closes it before the
// program ends, so that no bus traffic meets the library's exit.
QDBusMessage ask(const QDBusMessage& call, QString* noBus) {
    const QString name = QStringLiteral("karvo-ctl");
    // Declared outside the block because the answer must outlive the connection object. It stays
    // an empty message when there is no bus, and then only noBus tells of the failure.
    QDBusMessage answer;
    {
        // The block ends this object's life before the disconnect below: Qt keeps a named
        // connection open as long as a QDBusConnection still refers to it.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (bus.isConnected())
            answer = bus.call(call);
        else
            *noBus = bus.lastError().message();
    }
    QDBusConnection::disconnectFromBus(name);
    return answer;
}

// Checks the whole command line before touching the bus, then makes one call and prints its
// answer. Returns the exit status: 0 for help or an answered call, 1 for anything else.
int run(const QCoreApplication& app) {
    QStringList args = app.arguments();
    args.removeFirst();
    if (!args.isEmpty() && (args[0] == u"--help" || args[0] == u"-h" || args[0] == u"help")) {
        usage(stdout);
        return 0;
    }
    if (args.isEmpty()) {
        usage(stderr);
        return 1;
    }
    const Command* command = nullptr;
    for (const Command& c : kCommands)
        if (args[0] == QLatin1String(c.name)) command = &c;
    if (!command) return fail(QStringLiteral("unknown command \"%1\"; see karvo-ctl --help").arg(args[0]));
    // Counts the command's own name too. "stage" alone wants 1 and "stage on" wants 2, both as
    // given; "stage on off" has 3 words against a wanted 2 and is refused.
    const int wanted = command->arg == Arg::None ? 1 : command->arg == Arg::Switch ? std::min<int>(args.size(), 2) : 2;
    if (args.size() != wanted)
        return fail(QStringLiteral("%1 takes %2")
                        .arg(args[0], wanted == 1 ? QStringLiteral("no argument") : QStringLiteral("one argument")));

    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(karvo::bus::kService), QString::fromLatin1(karvo::bus::kPlayerPath),
        QString::fromLatin1(karvo::bus::kPlayerInterface), QString::fromLatin1(command->method));
    switch (command->arg) {
        case Arg::None:
            break;
        // Only the form is checked here: "12x" or a number too big for an int is refused, while a
        // track number the disc lacks is sent on for the player to judge.
        case Arg::Number: {
            bool ok = false;
            const int n = args[1].toInt(&ok);
            if (!ok) return fail(QStringLiteral("\"%1\" is not a whole number").arg(args[1]));
            call << n;
            break;
        }
        case Arg::Text:
            call << args[1];
            break;
        case Arg::Image:
            // The player runs elsewhere: it needs the path from the root.
            call << QFileInfo(args[1]).absoluteFilePath();
            break;
        case Arg::Switch:
            if (args.size() == 2 && args[1] != u"on" && args[1] != u"off")
                return fail(QStringLiteral("%1 takes on or off, not \"%2\"").arg(args[0], args[1]));
            // The bus method gets a word in either case. "toggle" stands for the missing argument
            // and is not accepted when typed.
            call << (args.size() == 2 ? args[1] : QStringLiteral("toggle"));
            break;
    }

    QString noBus;
    const QDBusMessage answer = ask(call, &noBus);
    // Must come before the look at the answer: without a bus the answer is empty rather than an
    // error message, and would pass for a reply without a value.
    if (!noBus.isEmpty()) return fail(QStringLiteral("no session bus: ") + noBus);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        // Both names mean that nobody on the bus owns the player's service name, so the user gets
        // a plain sentence instead of the bus's wording. Other errors are shown with their own
        // text.
        if (answer.errorName() == u"org.freedesktop.DBus.Error.ServiceUnknown" ||
            answer.errorName() == u"org.freedesktop.DBus.Error.NameHasNoOwner")
            return fail(QStringLiteral("Karvo CD is not running"));
        return fail(answer.errorMessage());
    }
    // value(0) yields an invalid QVariant when the reply carries nothing, as indexing an empty
    // list would not.
    const QVariant value = answer.arguments().value(0);
    switch (command->shows) {
        case Shows::Nothing:
            break;
        case Shows::Number:
        case Shows::Text:
            printLine(value.toString());
            break;
        case Shows::Record: {
            // A map inside a reply arrives still packed as a QDBusArgument; qdbus_cast unpacks it.
            const QVariantMap record = qdbus_cast<QVariantMap>(value);
            // Walks the fixed field list because a QVariantMap is sorted by key and would lose the
            // stored order. A field the reply lacks still gets its line, with nothing after the
            // colon.
            for (const char* field : kRecordFields)
                printLine(QString::fromLatin1(field) + QStringLiteral(": ") +
                          showValue(record.value(QString::fromLatin1(field))));
            break;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int status = run(app);
    // Nothing here needs tidying at exit, and the bus library's exit-time
    // clean-up may race its own thread and print stray warnings.
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit runs no destructors and does not flush the stdio buffers. Without the flushes above,
    // results sent to a pipe or file could be lost.
    std::_Exit(status);
}
