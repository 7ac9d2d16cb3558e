/*
 * Presents a cue sheet and its files as one run of disc sectors. Opening parses the sheet, opens
 * and measures its files in sheet order, and has a layout made that maps sectors to stretches of a
 * file or of silence. Reading finds the stretch for a sector and hands each run to a reader that
 * decodes through libsndfile or converts raw bytes. A stretch names its source by index, so the
 * sources must keep the order of the sheet's files. Sound sources remember the decoder's position
 * between reads.
 */
#include "cd/cue_disc.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cd/drive.h"
#include "platform/file_names.h"
#include "platform/ui_text.h"

namespace karvo {
namespace {

namespace fs = std::filesystem;

// With the error_code overload, a path that cannot be examined counts as absent instead of
// throwing.
bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Words a refused sound file's format for the error message, such as "FLAC, 24-bit, 48000 Hz, 2
// channels".
std::string describe(const SF_INFO& info) {
    std::string kind;
    switch (info.format & SF_FORMAT_TYPEMASK) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
        case SF_FORMAT_RF64:
            kind = "WAVE";
            break;
        case SF_FORMAT_AIFF:
            kind = "AIFF";
            break;
        case SF_FORMAT_FLAC:
            kind = "FLAC";
            break;
        default:
            kind = "audio";
    }
    std::string sample;
    switch (info.format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
            sample = "8-bit";
            break;
        case SF_FORMAT_PCM_16:
            sample = "16-bit";
            break;
        case SF_FORMAT_PCM_24:
            sample = "24-bit";
            break;
        case SF_FORMAT_PCM_32:
            sample = "32-bit";
            break;
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE:
            sample = "floating-point";
            break;
        default:
            sample = "compressed";
    }
    return kind + ", " + sample + ", " + std::to_string(info.samplerate) + " Hz, " + std::to_string(info.channels) +
           (info.channels == 1 ? " channel" : " channels");
}

// libsndfile shortens a WAVE or AIFF file whose data ends early to what is
// there, and says so only in its log.
bool logSaysTruncated(SNDFILE* file) {
    char log[8192] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    const std::string_view text(log);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        // Only the line of the audio chunk counts, data in WAVE and SSND in AIFF; a size remark
        // about another chunk does not refuse the file.
        if ((line.starts_with("data :") || line.starts_with("SSND :")) && line.find("should be") != line.npos)
            return true;
        at = end + 1;
    }
    return false;
}

// Far above any sheet of 99 tracks with their names; a larger file named
// .cue is something else, and is not read into memory.
constexpr size_t kMaxSheetBytes = size_t{1} << 20;

// A CDTEXTFILE: CD-Text packs of 18 bytes, as a drive returns them (after a
// 4-byte header, and sometimes a closing NUL) or bare. At most 8 blocks of
// 256 packs.
constexpr size_t kPackBytes = 18;
constexpr size_t kMaxCdTextBytes = 4 + 8 * 256 * kPackBytes + 1;

// Fills the fields `text` leaves empty from the CD-Text file at `path`;
// a file that cannot be read adds nothing, as the disc plays without it.
void addCdTextFile(const std::string& path, const std::vector<CueSheet::Track>& tracks, std::optional<CdText>& text) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    char c;
    while (bytes.size() <= kMaxCdTextBytes && in.get(c)) bytes.push_back(static_cast<uint8_t>(c));
    // The loop stops one byte past the limit, so an oversized file is recognised without being
    // read whole.
    if (bytes.size() > kMaxCdTextBytes || bytes.size() < kPackBytes) return;
    // With a header and a closing NUL, ten packs make 4 + 180 + 1 = 185 bytes: the remainder is 5,
    // so 4 bytes are skipped and 181 / 18 gives 10 packs. Bare packs leave a remainder of 0, or 1
    // with a NUL, and nothing is skipped.
    const size_t header = bytes.size() % kPackBytes >= 4 ? 4 : 0;
    const size_t packs = (bytes.size() - header) / kPackBytes;
    cdtext_t* cdtext = cdtext_init();
    if (!cdtext) return;
    if (cdtext_data_init(cdtext, bytes.data() + header, packs * kPackBytes) == 0) {
        // Merging works on a copy, and text is replaced only when a field is set, so a disc
        // without names stays nullopt.
        CdText merged = text.value_or(CdText{});
        auto fill = [&](std::string& field, cdtext_field_t which, int track) {
            const char* value = cdtext_get_const(cdtext, which, static_cast<track_t>(track));
            if (field.empty() && value) field = value;
        };
        fill(merged.artist, CDTEXT_FIELD_PERFORMER, 0);
        fill(merged.title, CDTEXT_FIELD_TITLE, 0);
        fill(merged.songwriter, CDTEXT_FIELD_SONGWRITER, 0);
        // The list is rebuilt in the sheet's track order. If the sheet names tracks 1 and 3 and
        // the file names 2, appending would give 1, 3, 2.
        std::vector<CdText::Track> byTrack;
        for (const CueSheet::Track& t : tracks) {
            auto known = std::find_if(merged.tracks.begin(), merged.tracks.end(),
                                      [&](const CdText::Track& k) { return k.number == t.number; });
            CdText::Track track = known != merged.tracks.end() ? *known : CdText::Track{t.number, {}, {}, {}};
            fill(track.artist, CDTEXT_FIELD_PERFORMER, t.number);
            fill(track.title, CDTEXT_FIELD_TITLE, t.number);
            fill(track.songwriter, CDTEXT_FIELD_SONGWRITER, t.number);
            if (!track.artist.empty() || !track.title.empty() || !track.songwriter.empty()) byTrack.push_back(track);
        }
        merged.tracks = std::move(byTrack);
        if (!merged.empty()) text = std::move(merged);
    }
    cdtext_destroy(cdtext);
}

}  // namespace

// One opened file of the sheet, with either fd or sound in use depending on type. The destructor
// closes what was opened, so an open that fails halfway releases the earlier files too.
struct CueDisc::Source {
    CueSheet::FileType type = CueSheet::FileType::Binary;
    std::string name;  // as the sheet writes it, for messages
    int fd = -1;       // raw files
    // Size of a raw file when it was opened; readStretch uses it to tell the end of the file from
    // a failed read.
    int64_t bytes = 0;
    SNDFILE* sound = nullptr;  // sound files
    // Length of a sound file in sample frames, used the same way.
    int64_t frames = 0;
    int64_t nextFrame = 0;  // where the decoder stands

    ~Source() {
        if (fd >= 0) ::close(fd);
        if (sound) sf_close(sound);
    }
};

std::string resolveCueFile(const std::string& sheetFolder, const std::string& name) {
    std::string written = name;
    std::replace(written.begin(), written.end(), '\\', '/');
    const fs::path path(written);
    fs::path found = path.is_absolute() ? path.root_path() : fs::path(sheetFolder);
    // Each part is looked up in the folder found so far, so differences in case are settled one
    // level at a time.
    for (const fs::path& part : path.relative_path()) found = findFileIgnoringCase(found.string(), part.string());
    if (present(found)) return found.string();
    const fs::path beside = findFileIgnoringCase(sheetFolder, path.filename().string());
    // A bare name gets no second try, as that would repeat the first lookup. C:\Rips\Disc.wav,
    // whose folders do not exist here, is found as Disc.wav beside the sheet.
    if (path.has_parent_path() && present(beside)) return beside.string();
    // Nothing was found, so the path returned does not exist; callers must check.
    return found.string();
}

std::unique_ptr<CueDisc> CueDisc::open(const std::string& cuePath, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<CueDisc> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    std::ifstream in(cuePath, std::ios::binary);
    const std::string sheetName = fs::path(cuePath).filename().string();
    if (!in) return fail(fillText(KARVO_TEXT("karvo", "cannot read %1: %2"), {sheetName, std::strerror(errno)}));
    // One byte more than the limit is requested, so a sheet of exactly 1 MiB passes and a longer
    // one shows by its size.
    std::string text(kMaxSheetBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxSheetBytes)
        return fail(fillText(KARVO_TEXT("karvo", "%1 is too large for a cue sheet (over 1 MiB)"), {sheetName}));
    std::string why;
    const std::optional<CueSheet> sheet = parseCueSheet(text, &why);
    if (!sheet) return fail(why);

    std::unique_ptr<CueDisc> disc(new CueDisc);
    const std::string parent = fs::path(cuePath).parent_path().string();
    // A sheet given as a bare file name has no parent path; its files are then sought in the
    // current directory.
    const std::string folder = parent.empty() ? "." : parent;
    // One entry per file, in sheet order; the unit is sample frames for a sound file and bytes for
    // a raw one.
    std::vector<int64_t> lengths;
    for (const CueSheet::File& file : sheet->files) {
        auto source = std::make_unique<Source>();
        source->type = file.type;
        source->name = file.name;
        const std::string path = resolveCueFile(folder, file.name);
        const std::string line = std::to_string(file.line);
        std::error_code ec;
        if (!fs::exists(path, ec))
            return fail(fillText(KARVO_TEXT("karvo", "%1 is missing (line %2 of the cue sheet)"), {file.name, line}));
        if (!fs::is_regular_file(path, ec))
            return fail(
                fillText(KARVO_TEXT("karvo", "%1 is not a file (line %2 of the cue sheet)"), {file.name, line}));
        if (file.type == CueSheet::FileType::Sound) {
            SF_INFO info{};
            source->sound = sf_open(path.c_str(), SFM_READ, &info);
            if (!source->sound)
                return fail(
                    fillText(KARVO_TEXT("karvo", "cannot read %1 as WAVE, AIFF or FLAC: %2 (line %3 of the cue sheet)"),
                             {file.name, sf_strerror(nullptr), line}));
            // Decoded samples are passed on without resampling, so the file must already have a
            // CD's format. A 16-bit FLAC file passes, as libsndfile reports it as PCM_16 too.
            if (info.samplerate != kSampleRate || info.channels != 2 ||
                (info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16)
                return fail(fillText(KARVO_TEXT("karvo", "%1 is %2; a disc image needs 44100 Hz, 16-bit, 2 channels"),
                                     {file.name, describe(info)}));
            source->frames = info.frames;
            // A file cut short (an interrupted copy) would play as a shorter disc.
            int16_t last[2 * kFramesPerSector];
            const sf_count_t tail = std::min<sf_count_t>(info.frames, kFramesPerSector);
            // Two checks are needed. A shortened WAVE or AIFF file reads well up to its reduced
            // length, so only the log tells; other files can keep the length from their header and
            // fail here, when the last frames are sought and decoded.
            const bool endReads = sf_seek(source->sound, info.frames - tail, SEEK_SET) >= 0 &&
                                  sf_readf_short(source->sound, last, tail) == tail;
            if (logSaysTruncated(source->sound) || !endReads)
                return fail(fillText(KARVO_TEXT("karvo",
                                                "%1 is truncated: it ends before the length its header gives "
                                                "(line %2 of the cue sheet)"),
                                     {file.name, line}));
            // The check above moved the decoder, and -1 matches no offset in a file.
            source->nextFrame = -1;  // seek before the first read
            lengths.push_back(source->frames);
        } else {
            source->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat st {};
            // The source already owns fd here, so it is closed even when fstat is what failed.
            if (source->fd < 0 || ::fstat(source->fd, &st) != 0)
                return fail(fillText(KARVO_TEXT("karvo", "cannot read %1: %2 (line %3 of the cue sheet)"),
                                     {file.name, std::strerror(errno), line}));
            source->bytes = st.st_size;
            lengths.push_back(source->bytes);
        }
        disc->sources_.push_back(std::move(source));
    }
    std::optional<CueLayout> layout = layOutCueSheet(*sheet, lengths, &why);
    if (!layout) return fail(why);
    disc->layout_ = std::move(*layout);
    disc->cdText_ = sheet->cdText();
    if (!sheet->cdTextFile.empty())
        addCdTextFile(resolveCueFile(folder, sheet->cdTextFile), sheet->tracks, disc->cdText_);
    return disc;
}

// Defined here because deleting a Source through unique_ptr needs the complete type.
CueDisc::~CueDisc() = default;

// Splits the request where stretches meet. A part that fails is silenced and the loop goes on, so
// out is filled for all count sectors even when the result is false.
bool CueDisc::read(int32_t lsn, int count, std::span<int16_t> out) {
    const auto& stretches = layout_.stretches;
    bool ok = true;
    int done = 0;
    while (done < count) {
        const int64_t sector = int64_t{lsn} + done;
        int16_t* dest = out.data() + static_cast<size_t>(done) * kSamplesPerSector;
        // Finds the first stretch starting after the sector; the one before it holds the sector.
        // With starts 0, 100 and 250, sector 100 finds 250 and steps back to 100. The stretches
        // must be sorted by firstSector.
        auto after = std::upper_bound(stretches.begin(), stretches.end(), sector,
                                      [](int64_t s, const CueLayout::Stretch& st) { return s < st.firstSector; });
        // Sectors off the disc are handled singly, so the valid rest is still read: lsn -2 with
        // count 5 gives two silent sectors, then sectors 0 to 2, and returns false.
        if (sector < 0 || sector >= layout_.sectors || after == stretches.begin()) {
            std::fill_n(dest, kSamplesPerSector, int16_t{0});
            ok = false;
            ++done;
            continue;
        }
        const CueLayout::Stretch& stretch = *std::prev(after);
        // At sector 95 of a stretch covering 0 to 99, with 10 sectors wanted, run is 5 and the
        // next pass starts at 100. Stretches must meet without holes: in a hole run would be zero
        // or less and done would not advance.
        const int run = static_cast<int>(std::min<int64_t>(count - done, stretch.firstSector + stretch.sectors - sector));
        if (!stretch.file)
            std::fill_n(dest, static_cast<size_t>(run) * kSamplesPerSector, int16_t{0});
        else if (!readStretch(stretch, static_cast<int32_t>(sector), run, dest))
            ok = false;
        done += run;
    }
    return ok;
}

// The count sectors must lie within the stretch, which read ensures by its run length.
bool CueDisc::readStretch(const CueLayout::Stretch& stretch, int32_t lsn, int count, int16_t* out) {
    Source& source = *sources_[*stretch.file];
    const size_t samples = static_cast<size_t>(count) * kSamplesPerSector;
    // Counted in the file's own unit. With offset 1000 and 2352 bytes a sector, the stretch's
    // third sector starts at 1000 + 2 * 2352 = 5704.
    const int64_t at = stretch.offset + int64_t{lsn - stretch.firstSector} * stretch.sectorUnits;
    if (source.sound) {
        // Consecutive reads find the decoder already in place and need no seek.
        if (source.nextFrame != at && sf_seek(source.sound, at, SEEK_SET) < 0) {
            // The decoder's position is unknown after a failed seek, so the next read must seek
            // again.
            source.nextFrame = -1;
            std::fill_n(out, samples, int16_t{0});
            return false;
        }
        const sf_count_t want = static_cast<sf_count_t>(count) * kFramesPerSector;
        // A negative result would make the fill below start before out.
        const sf_count_t got = std::max<sf_count_t>(sf_readf_short(source.sound, out, want), 0);
        source.nextFrame = at + got;
        std::fill(out + 2 * got, out + samples, int16_t{0});
        // Only the file's last sector may end early: it is padded like a CD's.
        return got == want || at + got >= source.frames;
    }
    // Raw sectors: audio first, then anything a CD+G sector adds.
    std::vector<unsigned char> bytes(static_cast<size_t>(count) * stretch.sectorUnits);
    // pread can return less than asked or be interrupted by a signal, so it is repeated until the
    // run is complete, the file ends or an error comes.
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(bytes.size())) {
        const ssize_t n = ::pread(source.fd, bytes.data() + got, bytes.size() - static_cast<size_t>(got), at + got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    std::fill(bytes.begin() + got, bytes.end(), 0);
    const bool big = source.type == CueSheet::FileType::Motorola;
    // Sectors lie sectorUnits bytes apart, but only the first 2352 bytes of each are used. The
    // bytes 34 12 become 0x1234 from a BINARY file and 0x3412 from a MOTOROLA one.
    for (int s = 0; s < count; ++s) {
        const unsigned char* in = bytes.data() + static_cast<size_t>(s) * stretch.sectorUnits;
        int16_t* dest = out + static_cast<size_t>(s) * kSamplesPerSector;
        for (int i = 0; i < kSamplesPerSector; ++i)
            dest[i] = static_cast<int16_t>(big ? in[2 * i] << 8 | in[2 * i + 1] : in[2 * i] | in[2 * i + 1] << 8);
    }
    // A short read is accepted only if it reached the size seen at opening, as with a last sector
    // that is not full.
    return got == static_cast<ssize_t>(bytes.size()) || at + got >= source.bytes;
}

}  // namespace karvo
