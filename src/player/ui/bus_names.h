#pragma once

// Names under which the player is reached on the session bus. Header only:
// karvo-ctl uses them without linking the widgets.
namespace karvo::bus {

inline constexpr char kService[] = "io.github.karvocd.Karvo";
inline constexpr char kPlayerPath[] = "/Player";
inline constexpr char kPlayerInterface[] = "io.github.karvocd.Karvo.Player";

// Error names of the player interface.
inline constexpr char kErrorOutOfRange[] = "io.github.karvocd.Karvo.Error.OutOfRange";  // track or index
inline constexpr char kErrorTooLong[] = "io.github.karvocd.Karvo.Error.TooLong";        // text over its field
inline constexpr char kErrorUnknownCommand[] = "io.github.karvocd.Karvo.Error.UnknownCommand";
inline constexpr char kErrorFailed[] = "io.github.karvocd.Karvo.Error.Failed";            // drawer, image
inline constexpr char kErrorUnavailable[] = "io.github.karvocd.Karvo.Error.Unavailable";  // not wired yet
inline constexpr char kErrorAccessDenied[] = "org.freedesktop.DBus.Error.AccessDenied";
// The text of kErrorAccessDenied, for a caller of another user.
inline constexpr char kAccessDeniedText[] = "only the user's own programs may drive the player";

inline constexpr char kMprisService[] = "org.mpris.MediaPlayer2.karvo";
inline constexpr char kMprisPath[] = "/org/mpris/MediaPlayer2";

// The longest text message 5004 takes, in bytes (the PrgList field).
inline constexpr int kMaxProgramBytes = 1000;

}  // namespace karvo::bus
