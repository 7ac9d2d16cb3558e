/*
 * Serves audio sectors from a disc image held in a virtual tray. Loading an image or closing the
 * tray runs readImageLocked, which builds a Disc locally and moves it into disc_ only when it has
 * usable audio tracks; otherwise problem_ says why. Reads then go to the CueDisc for a cue sheet,
 * or to the libcdio handle for other images. Several queries also compare the clock with
 * changedUntilUs_, so a disc swapped in a closed tray stays hidden for a while. Functions ending
 * in Locked expect the caller to hold mutex_.
 */
#include "cd/image_drive.h"

#include <cdio/cdio.h>

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "cd/cdio_log.h"
#include "cd/cue_disc.h"
#include "platform/regular_file.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

constexpr int kMaxTrackNumber = 99;  // a CD's table of contents numbers tracks 1..99

// The dot is kept: "Disc.CUE" gives ".cue", and a name without an extension gives an empty string.
// The unsigned char cast matters because tolower is undefined for negative char values.
std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// libcdio looks up the data files a TOC file names from the working
// directory; they belong beside the TOC file. A copy of the TOC file with
// those names made absolute, in the temporary folder, is what libcdio reads;
// it is removed once opened. Empty when the names need no change or the copy
// cannot be made (libcdio then reads the file itself and names the fault).
class TocCopy {
public:
    explicit TocCopy(const std::string& tocPath) {
        std::ifstream in(tocPath, std::ios::binary);
        if (!in) return;
        std::ostringstream text;
        text << in.rdbuf();
        std::error_code ec;
        const std::string folder = std::filesystem::absolute(tocPath, ec).parent_path().string();
        if (ec) return;
        if (folder.find_first_of("\"\\") != std::string::npos) return;  // not writable as a TOC string
        // Matches FILE, AUDIOFILE or DATAFILE with a quoted name that does not begin with a slash,
        // so absolute names stay as they are. With the folder /m, FILE "a.bin" becomes FILE
        // "/m/a.bin".
        static const std::regex kFileName(R"re(\b((?:AUDIO|DATA)?FILE\s+)"([^"/][^"]*)")re");
        const std::string original = text.str();
        std::string folderText;  // '$' is special in a replacement
        for (char c : folder) folderText += c == '$' ? std::string("$$") : std::string(1, c);
        const std::string rewritten = std::regex_replace(original, kFileName, "$1\"" + folderText + "/$2\"");
        if (rewritten == original) return;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
        if (ec) return;
        std::string name = (temp / "karvo-XXXXXX.toc").string();
        // The 4 is the length of ".toc", which must stay at the end. mkstemps writes the chosen
        // letters into name itself, so name is the real path afterwards.
        const int fd = ::mkstemps(name.data(), 4);
        if (fd < 0) return;
        const bool written = ::write(fd, rewritten.data(), rewritten.size()) == static_cast<ssize_t>(rewritten.size());
        ::close(fd);
        path_ = name;
        // After a short write, such as on a full disk, the partial copy goes and path_ is empty
        // again, so the caller opens the original.
        if (!written) path_.clear(), std::filesystem::remove(name, ec);
    }
    ~TocCopy() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove(path_, ec);
    }
    // Two copies would both remove the same temporary file.
    TocCopy(const TocCopy&) = delete;
    TocCopy& operator=(const TocCopy&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

// In a usable Disc exactly one of cdio and cue is set, and audio is not empty. The destructor also
// frees the handle on the early returns of readImageLocked, where the Disc is still local.
struct ImageDrive::Disc {
    CdIo_t* cdio = nullptr;           // TOC and NRG images
    std::unique_ptr<CueDisc> cue;     // cue sheets
    std::vector<TrackInfo> audio;
    ~Disc() {
        if (cdio) cdio_destroy(cdio);
    }
};

ImageDrive::ImageDrive(Clock& clock) : clock_(clock) { installCdioLogHandler(); }

// Defined here because unique_ptr needs the complete Disc to delete it.
ImageDrive::~ImageDrive() = default;

// Leaves imagePath_ and scratches_ alone, so the same image can be read again.
void ImageDrive::closeImageLocked() {
    disc_.reset();
    problem_.clear();
}

void ImageDrive::readImageLocked() {
    closeImageLocked();
    if (imagePath_.empty()) return;

    std::error_code ec;
    const auto status = std::filesystem::status(imagePath_, ec);
    if (!std::filesystem::exists(status)) {
        problem_ = KARVO_TEXT("karvo", "no such file");
        return;
    }
    // Checked before anything is opened: opening a FIFO could block while mutex_ is held.
    if (!std::filesystem::is_regular_file(status)) {
        const std::string kind = notRegularFileKind(imagePath_);
        problem_ = kind.empty() ? KARVO_TEXT("karvo", "not a disc image file")
                                : fillText(KARVO_TEXT("karvo", "not a disc image file (it is %1)"), {kind});
        return;
    }

    const std::string ext = lowerExtension(imagePath_);
    auto disc = std::make_unique<Disc>();
    if (ext == ".cue") {
        // Read here rather than by libcdio, which takes one data file named
        // after the sheet whatever its FILE lines say.
        disc->cue = CueDisc::open(imagePath_, &problem_);
        if (!disc->cue) return;
        // Data tracks are left out, which makes their sectors gaps that readSectors fills with
        // silence.
        for (const CueLayout::Track& t : disc->cue->layout().tracks)
            if (t.audio) disc->audio.push_back(TrackInfo{t.number, t.firstSector, t.sectors, t.preEmphasis});
        if (disc->audio.empty()) {
            problem_ = KARVO_TEXT("karvo", "no audio tracks (a data disc)");
            return;
        }
        disc_ = std::move(disc);
        return;
    }
    // A known extension picks one driver; any other name tries all three in turn, and the first
    // that opens the image wins.
    std::vector<driver_id_t> drivers;
    if (ext == ".bin")
        drivers = {DRIVER_BINCUE};
    else if (ext == ".toc")
        drivers = {DRIVER_CDRDAO};
    else if (ext == ".nrg")
        drivers = {DRIVER_NRG};
    else
        drivers = {DRIVER_CDRDAO, DRIVER_NRG, DRIVER_BINCUE};

    // Drops messages left by earlier calls, so that the detail taken below belongs to these opens.
    takeCdioMessage();
    for (driver_id_t driver : drivers) {
        if (driver == DRIVER_CDRDAO) {
            // The copy must outlive cdio_open; it is removed at the end of this block.
            const TocCopy copy(imagePath_);
            disc->cdio = cdio_open((copy.path().empty() ? imagePath_ : copy.path()).c_str(), driver);
        } else {
            disc->cdio = cdio_open(imagePath_.c_str(), driver);
        }
        if (disc->cdio) break;
    }
    if (!disc->cdio) {
        const std::string detail = takeCdioMessage();
        problem_ = detail.empty() ? KARVO_TEXT("karvo", "not a readable disc image")
                                  : fillText(KARVO_TEXT("karvo", "not a readable disc image (%1)"), {detail});
        return;
    }

    const track_t first = cdio_get_first_track_num(disc->cdio);
    const track_t count = cdio_get_num_tracks(disc->cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
        problem_ = KARVO_TEXT("karvo", "the image holds no tracks");
        return;
    }
    // Both limits are needed: 99 tracks starting at number 2 would end at 100. The sums are done
    // in int, so they cannot wrap.
    if (count > kMaxTrackNumber || first + count - 1 > kMaxTrackNumber) {
        problem_ = KARVO_TEXT("karvo", "the image holds more than 99 tracks");
        return;
    }
    const lsn_t leadout = cdio_get_disc_last_lsn(disc->cdio);
    for (int t = first; t < first + count; ++t) {
        const lsn_t start = cdio_get_track_lsn(disc->cdio, static_cast<track_t>(t));
        // The end is exclusive: the start of the next track, audio or not, or the lead-out for the
        // last one. Starts at 0 and 15000 give the first track 15000 sectors.
        const lsn_t end = t + 1 < first + count ? cdio_get_track_lsn(disc->cdio, static_cast<track_t>(t + 1)) : leadout;
        if (cdio_get_track_format(disc->cdio, static_cast<track_t>(t)) != TRACK_FORMAT_AUDIO) continue;
        // A track without an INDEX 01 comes back from libcdio before sector 0.
        if (start != CDIO_INVALID_LSN && start < 0) {
            problem_ = fillText(KARVO_TEXT("karvo", "track %1 starts before the image's data (has it an INDEX 01?)"),
                                {std::to_string(t)});
            return;
        }
        // One bad audio track refuses the whole image. CDIO_INVALID_LSN is itself negative, so the
        // check above excludes it and leaves it to this message.
        if (start == CDIO_INVALID_LSN || end == CDIO_INVALID_LSN || end <= start) {
            problem_ =
                fillText(KARVO_TEXT("karvo", "track %1 lies beyond the end of the image's data"), {std::to_string(t)});
            return;
        }
        const bool preEmphasis =
            cdio_get_track_preemphasis(disc->cdio, static_cast<track_t>(t)) == CDIO_TRACK_FLAG_TRUE;
        disc->audio.push_back(TrackInfo{t, start, end - start, preEmphasis});
    }
    if (disc->audio.empty()) {
        problem_ = KARVO_TEXT("karvo", "no audio tracks (a data disc)");
        return;
    }
    disc_ = std::move(disc);
}

// The order decides: an open tray hides the image, and a recent change hides even a disc that is
// already read.
TrayState ImageDrive::trayState() {
    std::lock_guard lock(mutex_);
    if (trayOpen_) return TrayState::Open;
    if (imagePath_.empty()) return TrayState::Empty;
    if (clock_.nowUs() < changedUntilUs_) return TrayState::NotReady;
    return disc_ ? TrayState::Loaded : TrayState::NotReady;
}

std::vector<TrackInfo> ImageDrive::tracks() {
    std::lock_guard lock(mutex_);
    if (trayOpen_ || !disc_ || clock_.nowUs() < changedUntilUs_) return {};
    return disc_->audio;
}

// Splits the request into runs that are wholly audio or wholly not, so that each audio run takes
// one read. With audio in sectors 0 to 99, a request for 4 sectors from 98 reads two, fills two
// with silence and returns Unreadable. A failed run does not stop the later ones, and their
// success does not reset the status.
ReadStatus ImageDrive::readSectors(int32_t lsn, int count, std::span<int16_t> out) {
    if (count < 0 || out.size() < static_cast<size_t>(count) * kSamplesPerSector) return ReadStatus::Unreadable;
    std::lock_guard lock(mutex_);
    if (trayOpen_ || !disc_ || clock_.nowUs() < changedUntilUs_) return ReadStatus::NoDisc;

    auto isAudio = [&](int64_t sector) { return trackAtSector(disc_->audio, sector) != nullptr; };
    ReadStatus status = ReadStatus::Ok;
    std::vector<unsigned char> bytes;
    int done = 0;
    while (done < count) {
        // Widened before adding, so that a start near the int32_t limit cannot overflow.
        const int64_t sector = int64_t{lsn} + done;
        int16_t* dest = out.data() + static_cast<size_t>(done) * kSamplesPerSector;
        int run = 1;
        const bool audio = isAudio(sector);
        while (done + run < count && isAudio(sector + run) == audio) ++run;
        if (!audio) {
            std::fill_n(dest, static_cast<size_t>(run) * kSamplesPerSector, int16_t{0});
            status = ReadStatus::Unreadable;
        } else if (disc_->cue) {
            if (!disc_->cue->read(static_cast<int32_t>(sector), run,
                                  std::span<int16_t>(dest, static_cast<size_t>(run) * kSamplesPerSector)))
                status = ReadStatus::Unreadable;
        } else {
            bytes.resize(static_cast<size_t>(run) * kBytesPerSector);
            if (cdio_read_audio_sectors(disc_->cdio, bytes.data(), static_cast<lsn_t>(sector),
                                        static_cast<uint32_t>(run)) != DRIVER_OP_SUCCESS) {
                // The whole run is silenced, since a failed read may have filled only part of the
                // buffer.
                std::fill_n(dest, static_cast<size_t>(run) * kSamplesPerSector, int16_t{0});
                status = ReadStatus::Unreadable;
            } else {
                // CD audio is little-endian whatever the host.
                for (size_t i = 0; i < static_cast<size_t>(run) * kSamplesPerSector; ++i)
                    dest[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
            }
        }
        done += run;
    }
    takeCdioMessage();
    return status;
}

std::string ImageDrive::name() const {
    std::lock_guard lock(mutex_);
    return imagePath_.empty() ? "virtual tray" : imagePath_;
}

// During the wait after a change the reason stays empty, even when problem_ is already set.
std::string ImageDrive::notReadyReason() const {
    std::lock_guard lock(mutex_);
    if (trayOpen_ || imagePath_.empty() || clock_.nowUs() < changedUntilUs_) return {};
    return problem_;
}

// Opens nothing: it reports what the last read left. It ignores the change wait, so it can be true
// while trayState still says NotReady.
bool ImageDrive::open(std::string* error) {
    std::lock_guard lock(mutex_);
    if (trayOpen_ || imagePath_.empty() || disc_) return true;
    if (error) *error = problem_;
    return false;
}

// The image path and scratches stay, so closeTray can read the same image again.
bool ImageDrive::openTray() {
    std::lock_guard lock(mutex_);
    trayOpen_ = true;
    changedUntilUs_ = 0;
    closeImageLocked();
    return true;
}

// A tray already closed is not read again, so the disc in it is undisturbed.
bool ImageDrive::closeTray() {
    std::lock_guard lock(mutex_);
    if (!trayOpen_) return true;
    trayOpen_ = false;
    readImageLocked();
    return true;
}

bool ImageDrive::load(const std::string& imagePath, std::string* error) {
    std::lock_guard lock(mutex_);
    const bool changedInClosedTray = !trayOpen_ && !imagePath_.empty();
    // The new image is read beside the disc in the tray: when it cannot be
    // used, that disc stays and goes on playing.
    std::string keptPath = std::move(imagePath_);
    // Moved out first because readImageLocked begins by destroying whatever disc_ holds.
    std::unique_ptr<Disc> kept = std::move(disc_);
    const bool keep = kept && !trayOpen_;
    imagePath_ = imagePath;
    if (!keep) trayOpen_ = false;
    readImageLocked();
    if (imagePath_.empty() && problem_.empty()) problem_ = KARVO_TEXT("karvo", "no image named");
    if (!disc_ && error) *error = problem_;
    // Scratches and the change wait are untouched on this path, so the kept disc shows no change
    // at all.
    if (!disc_ && keep) {
        imagePath_ = std::move(keptPath);
        disc_ = std::move(kept);
        problem_.clear();
        return false;
    }
    // keptPath is still intact here, as it is moved from only in the branch that returns. Loading
    // the same path again keeps the scratches.
    if (imagePath != keptPath) scratches_.clear();
    // Counted from after the read, so a slow read does not use up the wait: a load that ends at
    // 5,000,000 is hidden until 6,000,000. An image put in an open or empty tray shows at once.
    changedUntilUs_ = changedInClosedTray ? clock_.nowUs() + kMediaChangeUs : 0;
    return disc_ != nullptr;
}

void ImageDrive::removeImage() {
    std::lock_guard lock(mutex_);
    imagePath_.clear();
    scratches_.clear();
    changedUntilUs_ = 0;
    closeImageLocked();
}

std::optional<CdText> ImageDrive::cdText() {
    std::lock_guard lock(mutex_);
    if (trayOpen_ || !disc_ || !disc_->cue || clock_.nowUs() < changedUntilUs_) return std::nullopt;
    return disc_->cue->cdText();
}

std::vector<Scratch> ImageDrive::scratches() const {
    std::lock_guard lock(mutex_);
    return scratches_;
}

// Replaces the whole list, whatever the tray holds.
void ImageDrive::setScratches(std::vector<Scratch> scratches) {
    std::lock_guard lock(mutex_);
    scratches_ = std::move(scratches);
}

}  // namespace karvo
