/*
 * Reads and writes the song file of a track and keeps the track's entry, its file name and part
 * count, in step with it. Loading splits by extension: an .SNG file is converted with a time
 * offset measured on the running drive, while other files are decoded as a stream in the current
 * layout and then in the earlier one. Names of files that could not be decoded are remembered, and
 * saving over or retiring such a file moves it aside. After the entry's file name changes, the
 * host is told to store the disc.
 */
#include "lyrics/song_files.h"

#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include "database/atomic_file.h"
#include "database/buffered_file_stream.h"
#include "database/current_disc.h"
#include "device/disc_time.h"
#include "lyrics/song.h"
#include "lyrics/song_format.h"
#include "platform/clock.h"
#include "platform/file_names.h"
#include "platform/prompts.h"
#include "platform/random.h"
#include "platform/text.h"
#include "platform/ui_text.h"

namespace karvo {
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxSongFileName = 12;             // an 8.3 name
constexpr size_t kMaxCaption = 250;                 // the caption kept during a conversion
constexpr uintmax_t kMaxSongFileBytes = 64u << 20;  // far above any song the lists can hold
constexpr int kNameAttempts = 1000;                 // new names drawn before giving up
// Appended to a damaged song file set aside; no song look-up or scan ever takes it.
constexpr std::string_view kDamagedSuffix = ".damaged";

// The existing file of that name in `dir`, found ignoring the case of A to Z.
std::optional<fs::path> existingFile(const fs::path& dir, std::string_view name) {
    fs::path path = findFileIgnoringCase(dir.string(), name);
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link whose target is gone still counts as
    // existing and its name as taken.
    if (!fs::exists(fs::symlink_status(path, ec))) return std::nullopt;
    return path;
}

std::string_view extensionOf(std::string_view name) {
    size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

enum class ReadStatus { Ok, Unreadable, TooLarge };

// The whole of an old .SNG file.
ReadStatus readAll(const fs::path& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return ReadStatus::Unreadable;
    uintmax_t size = fs::file_size(path, ec);
    if (ec) return ReadStatus::Unreadable;
    // Tested before the buffer is sized, so a huge file never costs its size in memory.
    if (size > kMaxSongFileBytes) return ReadStatus::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadStatus::Unreadable;
    out.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // A file that shrank after its size was read gives fewer bytes and counts as unreadable, so no
    // decoder sees a tail of zeros.
    if (in.gcount() != static_cast<std::streamsize>(out.size())) return ReadStatus::Unreadable;
    return ReadStatus::Ok;
}

// Names compared as the file look-up finds them: ignoring the case of A to Z.
std::string foldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

std::string damaged(std::string_view name, std::string_view problem) {
    return fillText(KARVO_TEXT("karvo", "The song file %1 is damaged (%2). It was left as it is."), {name, problem});
}

// Keeps the poll timer stopped for the life of a local object, so each return path of loadSong and
// saveSong starts it again.
class PollTimerPause {
public:
    explicit PollTimerPause(SongHost& host) : host_(host) { host_.stopPollTimer(); }
    ~PollTimerPause() { host_.startPollTimer(); }

private:
    SongHost& host_;
};

// Shows another caption until the end of the scope. The old one is read before the new one is set,
// and the destructor puts it back on early returns too.
class CaptionKeeper {
public:
    CaptionKeeper(SongHost& host, std::string_view text) : host_(host) {
        kept_ = std::string(utf8Prefix(host_.caption(), kMaxCaption));
        host_.setCaption(text);
    }
    ~CaptionKeeper() { host_.restoreCaption(kept_); }

private:
    SongHost& host_;
    std::string kept_;
};

}  // namespace

// Separators and ".." are refused because the name is joined to a folder path. The ".." test looks
// anywhere in the name, so "A..KCD" is refused as well.
bool isPlainSongFileName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxSongFileName && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// Replaces from the last dot on: "12345678.SNG" with ".KCD" gives "12345678.KCD". Without a dot,
// rfind returns npos, substr takes the whole name and the extension is added to it.
std::string withExtension(std::string_view name, std::string_view ext) {
    size_t dot = name.rfind('.');
    return std::string(name.substr(0, dot)) + std::string(ext);
}

SongFiles::SongFiles(fs::path songsDir, SongHost& host, Prompts& prompts, CalibrationDrive& drive, Clock& clock,
                     Random& random)
    : songsDir_(std::move(songsDir)), host_(host), prompts_(prompts), drive_(drive), clock_(clock), random_(random) {}

void SongFiles::error(std::string_view text, std::string_view caption) {
    prompts_.beep();
    prompts_.messageBox(text, caption, MessageIcon::Exclamation, MessageButtons::Ok);
}

// The display reloads the song on every track change; one box per bad file is enough.
void SongFiles::reportOnce(const std::string& key, std::string_view text) {
    // insert sets second to true only for a key not yet in the set, so a repeated report of the
    // same file shows nothing.
    if (reported_.insert(key).second) error(text, KARVO_TEXT("karvo", "Error"));
}

bool SongFiles::loadSong(Song& song, CurrentDisc& disc, int track) {
    if (track < 1 || track > kMaxTracks) return false;
    PollTimerPause pause(host_);
    TrackEntry& entry = disc.track(track);
    // Part count and song are emptied before the returns below, so a track without a usable song
    // does not show the previous lyrics. The loaders assign song only after a successful decode.
    entry.partCount = 0;
    clearSongContents(song);
    std::string file = entry.file;
    // Having no song is a valid state: the load succeeds with an empty song and zero parts.
    if (file == kNoFile) return true;
    if (!isPlainSongFileName(file)) {
        reportOnce(
            file,
            fillText(KARVO_TEXT("karvo", "The song file name \"%1\" is not a plain file name; the track has no song."),
                     {file}));
        return false;
    }
    Load result = equalsIgnoringAsciiCase(extensionOf(file), "SNG") ? convertLegacy(song, disc, track)
                                                                    : loadStream(song, disc, track);
    // Failed means the file could not be opened or read, and the track gives up its name. Declined
    // skips this block and keeps the name, so a later load can try the file again.
    if (result == Load::Failed) {
        clearSongContents(song);
        copyBounded(entry.file, kNoFile);
        entry.partCount = 0;
        host_.storeCurrentDisc();
    }
    return result == Load::Loaded;
}

SongFiles::Load SongFiles::loadStream(Song& song, CurrentDisc& disc, int track) {
    TrackEntry& entry = disc.track(track);
    std::string file = entry.file;
    std::optional<fs::path> path = existingFile(songsDir_, file);
    // Read only: a song file without write permission still loads.
    auto open = [&] {
        return std::make_unique<BufferedFileStream>(path->string(), OpenMode::ReadOnly, kSongBufferSize);
    };
    std::unique_ptr<BufferedFileStream> in;
    if (path) in = open();
    if (!in || !in->ok()) {
        error(KARVO_TEXT("karvo", "Error reading from stream!"), KARVO_TEXT("karvo", "Error"));
        return Load::Failed;
    }
    // Each decoder needs the file from its first byte, so the stream is closed after this attempt
    // and opened anew for the earlier layout.
    SongDecode current = readSong(*in);
    in->close();
    if (current.song) {
        song = std::move(*current.song);
        entry.partCount = static_cast<uint8_t>(current.partCount);
        return Load::Loaded;
    }
    in = open();
    SongDecode earlier = in->ok() ? readEarlierSong(*in) : SongDecode{};
    in->close();
    if (!earlier.song) {
        // The layout that read further, or whose items had the right types, tells best what is wrong.
        auto progress = [](const SongDecode& d) { return d.failedObject * 2 + (d.wrongItems ? 0 : 1); };
        // The object number counts double and right item types add one. If both layouts failed at
        // object 3, the one with right types scores 7 against 6; at object 4 even wrong types
        // score 8. A tie keeps the current layout's problem.
        const SongDecode& told = progress(earlier) > progress(current) ? earlier : current;
        reportOnce(file, damaged(file, told.problem.empty() ? "unreadable" : told.problem));
        damaged_.insert(foldedName(file));
        return Load::Declined;
    }
    song = std::move(*earlier.song);
    entry.partCount = static_cast<uint8_t>(earlier.partCount);
    // Rewritten so that the next load reads it directly; a failure leaves the old file to read again.
    writeSong(song, *path, nullptr);
    return Load::Loaded;
}

// Starts the track and measures how far the drive's millisecond count is ahead of its play
// position; decodeLegacySong needs this offset. nullopt means that the restart was not seen, or 2
// seconds were not reached, before the deadline.
std::optional<int32_t> SongFiles::calibrate(int16_t track) {
    drive_.playTrack(track);
    const int64_t deadlineMs = clock_.nowMs() + kCalibrationTimeoutMs;
    // The drive may still report the previous track's seconds: wait for the
    // count to fall below 2, then for it to reach 2.
    bool restarted = false;
    for (;;) {
        // The next wake-up is fixed before the drive is asked, so the time the answer takes comes
        // out of the pause and does not lengthen the interval.
        const int64_t nextUs = clock_.nowUs() + kCalibrationPollMs * 1000;
        uint8_t seconds = drive_.trackSeconds();
        // With readings of 45, 45, 0, 1, 2 the two old values are passed over, 0 marks the restart
        // and 2 ends the loop. Without the first stage, 45 would end it at once.
        if (!restarted) {
            restarted = seconds < 2;
        } else if (seconds >= 2) {
            break;
        }
        if (clock_.nowMs() >= deadlineMs) return std::nullopt;
        clock_.sleepUntilUs(nextUs, std::stop_token{});
    }
    // The two readings stand for one moment, so they follow each other directly: a delay between
    // them would go straight into the offset.
    int32_t hundredths = positionToHundredths(drive_.position());
    int32_t ms = drive_.milliseconds();
    // A position of 205 hundredths at 12050 ms gives 12050 - 2050 = 10000. The unsigned arithmetic
    // wraps where a signed subtraction could overflow, which would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(ms) - static_cast<uint32_t>(hundredths) * 10u);
}

SongFiles::Load SongFiles::convertLegacy(Song& song, CurrentDisc& disc, int track) {
    TrackEntry& entry = disc.track(track);
    std::string file = entry.file;
    CaptionKeeper caption(host_, KARVO_TEXT("karvo", "Calibrating and converting old file format...."));
    std::optional<int32_t> offset = calibrate(static_cast<int16_t>(track));
    if (!offset) {
        error(
            fillText(KARVO_TEXT("karvo", "The track did not start playing, so the old song file %1 was not converted."),
                     {file}),
            KARVO_TEXT("karvo", "Uh Oh"));
        // Declined, so the entry keeps its old file name and the conversion can be tried at
        // another load.
        return Load::Declined;
    }
    std::optional<fs::path> legacy = existingFile(songsDir_, file);
    std::vector<uint8_t> bytes;
    ReadStatus status = legacy ? readAll(*legacy, bytes) : ReadStatus::Unreadable;
    if (status == ReadStatus::Unreadable) {
        error(KARVO_TEXT("karvo", "Could not find song file!"), KARVO_TEXT("karvo", "Uh Oh"));
        return Load::Failed;
    }
    // A file that is too large is not decoded; the empty result sends it down the same path as a
    // damaged one, with its own reason in the message.
    SongDecode decoded = status == ReadStatus::Ok ? decodeLegacySong(bytes, *offset) : SongDecode{};
    if (!decoded.song) {
        reportOnce(file,
                   damaged(file, status == ReadStatus::Ok ? decoded.problem
                                                          : fillText(KARVO_TEXT("karvo", "larger than any song"), {})));
        damaged_.insert(foldedName(file));
        return Load::Declined;
    }
    song = std::move(*decoded.song);
    std::string converted = withExtension(file, ".KCD");
    // An existing file keeps its spelling: with "song.kcd" present it is overwritten, where a
    // plain join would put "SONG.KCD" beside it on a case-sensitive file system.
    std::optional<fs::path> existing = existingFile(songsDir_, converted);
    std::string writeError;
    if (!writeSong(song, existing ? *existing : songsDir_ / converted, &writeError)) {
        // The old file stays and is converted again at the next load.
        reportOnce(converted, fillText(KARVO_TEXT("karvo", "Could not write the song file %1."), {converted}) +
                                  "\r\n\r\n" + writeError);
        return Load::Loaded;
    }
    std::error_code ec;
    fs::remove(*legacy, ec);  // a leftover old file is harmless: nothing names it any more
    entry.partCount = static_cast<uint8_t>(decoded.partCount);
    copyBounded(entry.file, converted);
    host_.storeCurrentDisc();
    return Load::Loaded;
}

bool SongFiles::writeSong(const Song& song, const fs::path& path, std::string* error) {
    // Written beside and renamed over, so a full disk never leaves half a song.
    return replaceFileWhole(
        systemFileSystem(), path.string(), kSongBufferSize, [&](ObjectStream& out) { writeSongRecord(out, song); }, error);
}

std::optional<std::string> randomSongFileName(const fs::path& dir, std::string_view ext, Random& random) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // Two draws of four padded digits make the name: 42 and 7 give "00420007". Padding keeps
        // the length at eight, so a four-character extension such as ".KCD" just fits the limit of
        // 12.
        const int first = random.nextBelow(10000);
        const int second = random.nextBelow(10000);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d%04d", first, second);
        std::string name = digits + std::string(ext);
        if (!existingFile(dir, name)) return name;
    }
    return std::nullopt;
}

// Gets rid of a file that a track no longer uses. It is deleted only if a decoder can still read
// it; otherwise it is moved aside, since its contents may be the only copy of a song.
void SongFiles::retireReplacedFile(std::string_view name) {
    if (name.empty() || !isPlainSongFileName(name)) return;
    const std::string file(name);
    std::optional<fs::path> path = existingFile(songsDir_, file);
    if (!path) return;
    bool readable = false;
    // A name already known as damaged is not read again and goes straight to setAside.
    if (!damaged_.count(foldedName(file))) {
        std::ifstream in(*path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        readable = !in.bad() && (decodeSong(bytes).song || decodeEarlierSong(bytes).song ||
                                 (withExtension(file, ".SNG") == file && decodeLegacySong(bytes, 0).song));
    }
    if (readable) {
        std::error_code ec;
        // remove also returns false, without an error code, when the file has vanished meanwhile;
        // that is no failure and is not reported.
        if (!fs::remove(*path, ec) && ec)
            this->error(
                fillText(KARVO_TEXT("karvo", "Could not delete the replaced song file %1: %2."), {file, ec.message()}),
                KARVO_TEXT("karvo", "Error"));
        return;
    }
    std::string why;
    // The name is forgotten once the file has moved, so a new file of that name is not taken for
    // the damaged one. If the move fails, the mark stays.
    if (setAside(file, &why))
        damaged_.erase(foldedName(file));
    else
        this->error(fillText(KARVO_TEXT("karvo", "Could not set the damaged song file %1 aside: %2."), {file, why}),
                    KARVO_TEXT("karvo", "Error"));
}

bool SongFiles::setAside(const std::string& file, std::string* error) {
    std::optional<fs::path> path = existingFile(songsDir_, file);
    if (!path) return true;  // gone meanwhile: nothing to keep
    const std::string base = path->filename().string() + std::string(kDamagedSuffix);
    // As the database files go aside: NAME.damaged, then NAME.damaged.1, .2, ...
    for (int n = 0; n < kNameAttempts; ++n) {
        const fs::path aside = songsDir_ / (n == 0 ? base : base + "." + std::to_string(n));
        std::error_code ec;
        // A rename can replace an existing target, so taken names are skipped to keep files set
        // aside earlier.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        // An error here ends the search, as only taken names lead to another number.
        fs::rename(*path, aside, ec);
        if (ec && error) *error = ec.message();
        return !ec;
    }
    if (error) *error = fillText(KARVO_TEXT("karvo", "every name for it is taken"), {});
    return false;
}

std::optional<std::string> SongFiles::newFileName() { return randomSongFileName(songsDir_, ".KCD", random_); }

// Picks the file name, writes the song and then updates the entry. The track's own name is reused,
// with the extension .KCD, only if it is plain, not marked as damaged and the target is TrackFile;
// otherwise a new random name is drawn.
bool SongFiles::saveSong(const Song& song, CurrentDisc& disc, int track, Target target) {
    if (track < 1 || track > kMaxTracks) return false;
    PollTimerPause pause(host_);
    TrackEntry& entry = disc.track(track);
    entry.partCount = 0;
    std::error_code ec;
    fs::create_directories(songsDir_, ec);  // a failure shows as a failed write

    std::string file = entry.file;
    // A name that could reach outside SONGS is never used: the song gets a new one.
    bool named = file != kNoFile && isPlainSongFileName(file) && target == Target::TrackFile;
    if (named && damaged_.count(foldedName(file))) {
        // What could not be read may still be rescued: it goes aside, never overwritten or deleted.
        std::string error;
        if (!setAside(file, &error)) {
            // The song is still in memory although nothing was written, so the part count set to 0
            // above is restored before returning.
            entry.partCount = static_cast<uint8_t>(highestPart(song));
            this->error(
                fillText(
                    KARVO_TEXT("karvo", "Could not set the damaged song file %1 aside: %2. The song was not saved."),
                    {file, error}),
                KARVO_TEXT("karvo", "Error"));
            return false;
        }
        damaged_.erase(foldedName(file));
        // The old name now belongs to the file set aside, so the song is treated as unnamed and
        // gets a new one.
        named = false;
    }
    // Zero means that no part has a list, and then no file is kept. A part with an empty list
    // still counts, and such a song is written.
    if (highestPart(song) == 0) {
        if (named) {
            const std::string kcd = withExtension(file, ".KCD");
            if (auto path = existingFile(songsDir_, kcd); path && !fs::remove(*path, ec) && ec)
                this->error(
                    fillText(KARVO_TEXT("karvo", "Could not delete the song file %1: %2."), {kcd, ec.message()}),
                    KARVO_TEXT("karvo", "Error"));
        }
        copyBounded(entry.file, kNoFile);
        host_.storeCurrentDisc();
        return true;
    }
    std::optional<std::string> name = named ? withExtension(file, ".KCD") : newFileName();
    bool ok = false;
    // Prepared for the case that no name was found, in which writeSong is not called and gives no
    // reason of its own.
    std::string why = fillText(KARVO_TEXT("karvo", "no free file name in %1"), {songsDir_.string()});
    if (name) {
        std::optional<fs::path> existing = existingFile(songsDir_, *name);
        ok = writeSong(song, existing ? *existing : songsDir_ / *name, &why);
    }
    // Set whether or not the write succeeded, because it describes the song in memory. The file
    // name, in contrast, changes only on success.
    entry.partCount = static_cast<uint8_t>(highestPart(song));
    if (ok) {
        // The track names the file that now holds its song, also after an old .SNG name.
        copyBounded(entry.file, *name);
    } else {
        // The song stays in memory; the old file, if any, is whole.
        this->error((name ? fillText(KARVO_TEXT("karvo", "Could not write the song file %1."), {*name})
                          : std::string(KARVO_TEXT("karvo", "Could not write the song file for this track."))) +
                        "\r\n\r\n" + why,
                    KARVO_TEXT("karvo", "Error"));
    }
    host_.storeCurrentDisc();
    return ok;
}

}  // namespace karvo
