/*
 * Carries out the lyrics commands: import from a file, export, search online and set the delay.
 * Lyrics from a file or from the search are first parsed into a song, with the track's start on
 * the disc, then stored, and an open lyrics window is reloaded. The search answers later, when
 * disc or track may have changed, so its callback checks again before it acts. Failures are shown
 * through error() where they are found, and the callers simply return.
 */
#include "lyrics/ui/lyrics_exchange_commands.h"

#include <QFileDialog>
#include <fstream>

#include "cd/audio_sink.h"
#include "cd/cd_driver.h"
#include "cd/drive.h"
#include "database/current_disc.h"
#include "lyrics/idle_action.h"
#include "lyrics/lrclib.h"
#include "lyrics/lyrics_delay.h"
#include "lyrics/lyrics_exchange.h"
#include "lyrics/lyrics_host.h"
#include "lyrics/song_lyrics.h"
#include "lyrics/ui/lyric_editors.h"
#include "lyrics/ui/lyrics_delay_dialog.h"
#include "lyrics/ui/lyrics_window.h"
#include "lyrics/ui/tab_strip_window.h"
#include "net/http_client.h"
#include "platform/own_settings.h"
#include "platform/profile.h"
#include "platform/prompts.h"
#include "platform/stored_text.h"
#include "platform/ui/background_task.h"
#include "platform/ui/modal_guard.h"
#include "platform/ui/qt_text.h"
#include "platform/ui_text.h"
#include "player/player_core.h"
#include "resources/menus.h"

namespace karvo {
namespace {

constexpr const char* kLyricsFiles = KARVO_TEXT("karvo", "Lyrics files (*.lrc *.txt);;All files (*)");

// Tracks count from 1 and the vector from 0, so track 3 reads tracks[2]. A track the drive does
// not list gives 0.
int32_t trackStart(CdDriver& cd, int track) {
    const std::vector<TrackInfo> tracks = cd.drive().tracks();
    return track >= 1 && static_cast<size_t>(track) <= tracks.size() ? sectorStartMs(tracks[track - 1].firstSector) : 0;
}

}  // namespace

LyricsExchangeCommands::LyricsExchangeCommands(LyricsExchangeContext context) : c_(context) {}

LyricsExchangeCommands::~LyricsExchangeCommands() = default;

void LyricsExchangeCommands::run(int command) {
    // Taken before currentTrack(), which would refuse with an error box: the delay can be set
    // without a disc or a track.
    if (command == kCmdLyricsDelay) return delayDialog();
    const auto track = currentTrack();
    if (!track) return;
    switch (command) {
        case kCmdImportLyrics:
            if (auto path = c_.prompts.openFile(KARVO_TEXT("karvo", "Import Lyrics"), kLyricsFiles)) importFile(*path);
            return;
        case kCmdExportLyrics:
            return exportSong(*track);
        case kCmdFindLyrics:
            return findOnline(*track);
        default:
            return;
    }
}

// An empty result means the user has already been told why, so callers add no message of their
// own.
std::optional<int> LyricsExchangeCommands::currentTrack() {
    const char* refusal = nullptr;
    if (!c_.core.discLoaded())
        refusal = KARVO_TEXT("karvo", "Please Insert A CD");
    else if (!c_.core.order().hasCurrent())
        refusal = KARVO_TEXT("karvo", "Please Select A Track");
    if (refusal) {
        error(refusal);
        return std::nullopt;
    }
    return c_.core.order().currentTrack();
}

// Sets `replace` to whether the track has a lyrics file, not to the user's answer; the answer is
// the return value. A track without one gives false and returns true unasked. After a No,
// `replace` is still true, so the return value must be checked first.
bool LyricsExchangeCommands::mayReplace(int track, bool* replace) {
    *replace = std::string_view(c_.core.disc().track(track).file) != kNoFile;
    if (!*replace) return true;
    const std::string question = fillText(KARVO_TEXT("karvo", "\"%1\" already has lyrics. Replace them?"),
                                          {storedTextAsUtf8(c_.core.disc().track(track).name)});
    return c_.prompts.messageBox(question, KARVO_TEXT("karvo", "Lyrics"), MessageIcon::Question,
                                 MessageButtons::YesNo) == MessageResult::Yes;
}

// Looks up the track itself because a file dropped on the lyrics window comes straight here,
// without passing through run().
void LyricsExchangeCommands::importFile(const std::string& path) {
    const auto track = currentTrack();
    bool replace = false;
    if (!track || !mayReplace(*track, &replace)) return;
    const SongFromFile read = readLyricsFile(path, trackStart(c_.cd, *track));
    // Reading is finished before anything is stored, so a file that cannot be read leaves the
    // track's present lyrics as they were.
    if (!read.song) return error(read.error);
    const ExchangeResult result = c_.lyrics.importSong(*track, *read.song, replace);
    if (!result.ok) return error(result.error);
    if (LyricsWindow* window = c_.editors.lyricsWindow()) window->model().reload();
}

// Does not ask about replacing: the caller has done so through mayReplace() and passes the result
// on.
void LyricsExchangeCommands::importSong(int track, const std::string& from, const std::string& text, bool replace) {
    const SongFromFile read = songFromLyricsText(text, trackStart(c_.cd, track), from);
    if (!read.song) return error(read.error);
    const ExchangeResult result = c_.lyrics.importSong(track, *read.song, replace);
    if (!result.ok) return error(result.error);
    if (LyricsWindow* window = c_.editors.lyricsWindow()) window->model().reload();
}

void LyricsExchangeCommands::exportSong(int track) {
    const Song& song = c_.lyrics.song();
    if (std::string_view(c_.core.disc().track(track).file) == kNoFile || highestPart(song) == 0)
        return error(KARVO_TEXT("karvo", "This track has no lyrics to export."));
    // The format is found below by comparing the chosen filter with these texts, so the three must
    // differ in every language: were the first two alike, Enhanced LRC would be written as plain
    // LRC. Enhanced LRC is listed first and is also the format when nothing matches.
    const QString lrc = uiText(KARVO_TEXT("karvo", "LRC, a time per line (*.lrc)"));
    const QString elrc = uiText(KARVO_TEXT("karvo", "Enhanced LRC, a time per syllable (*.lrc)"));
    const QString ultrastar = uiText(KARVO_TEXT("karvo", "UltraStar (*.txt)"));
    QFileDialog dialog(&c_.mainWindow, uiText(KARVO_TEXT("karvo", "Export Lyrics")),
                       toQString(storedTextAsUtf8(c_.core.disc().track(track).name)) + QStringLiteral(".lrc"),
                       elrc + QStringLiteral(";;") + lrc + QStringLiteral(";;") + ultrastar);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString filter = dialog.selectedNameFilter();
    const ExportFormat format = filter == lrc         ? ExportFormat::Lrc
                                : filter == ultrastar ? ExportFormat::UltraStar
                                                      : ExportFormat::EnhancedLrc;
    const std::string path = fromQString(dialog.selectedFiles().first());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << songAsLyricsText(song, c_.core.disc(), track, trackStart(c_.cd, track), format);
    // Closed before the test, because buffered text may reach the disk only now and a full disk
    // would show only then. A failed open leaves the stream failed too, so one test covers
    // opening, writing and closing.
    out.close();
    if (!out) error(fillText(KARVO_TEXT("karvo", "Could not write %1."), {path}));
}

void LyricsExchangeCommands::findOnline(int track) {
    std::string why;
    const auto query = lrclibQueryFor(c_.core.disc(), track, &why);
    if (!query) return error(fillText(KARVO_TEXT("karvo", "Cannot ask LRCLIB: %1."), {why}));
    bool replace = false;
    // Asked before the request, so a No costs no network traffic. The result travels with the
    // callback.
    if (!mayReplace(track, &replace)) return;
    if (!http_) http_ = makeCurlHttpClient();
    const std::string key = c_.core.disc().discKey;
    // The background function gets copies only, and its share of the client keeps that alive until
    // the fetch ends.
    std::shared_ptr<HttpClient> http = http_;
    const std::string base = lrclibBaseUrl();
    runInBackground<LrclibAnswer>(
        this, [http, base, q = *query] { return fetchFromLrclib(*http, base, q); },
        [this, track, key, replace, q = *query](LrclibAnswer answer) {
            // A track number means something only on its own disc: without this check, an answer
            // for track 3 of the old disc would be stored as track 3 of the new one.
            if (key != c_.core.disc().discKey || !c_.core.discLoaded()) {
                error(KARVO_TEXT("karvo", "The disc changed before LRCLIB answered."));
            } else if (answer.found == LrclibFound::Synced) {
                importSong(track, "LRCLIB's lyrics", answer.text, replace);
            } else if (answer.found == LrclibFound::PlainOnly) {
                // Words without times: the lyrics window, ready for timing. It
                // edits the current track, so that must still be the one asked about.
                if (!c_.core.order().hasCurrent() || c_.core.order().currentTrack() != track) {
                    error(KARVO_TEXT("karvo", "Another track was chosen before LRCLIB answered; ask again."));
                } else {
                    // The window is opened by a message to the player, not directly, and may not
                    // appear. That is why the pointer is asked for again before the text is
                    // offered.
                    if (!c_.editors.lyricsWindow()) c_.core.message(static_cast<int32_t>(LyricsMessage::OpenLyrics));
                    if (LyricsWindow* window = c_.editors.lyricsWindow()) window->offerText(answer.text);
                }
            } else if (answer.found == LrclibFound::Instrumental) {
                c_.prompts.messageBox(
                    fillText(KARVO_TEXT("karvo", "LRCLIB knows \"%1\" by %2 as an instrumental."), {q.track, q.artist}),
                    KARVO_TEXT("karvo", "Lyrics"), MessageIcon::Information);
            } else if (answer.found == LrclibFound::None) {
                c_.prompts.messageBox(
                    fillText(KARVO_TEXT("karvo", "LRCLIB has no lyrics for \"%1\" by %2."), {q.track, q.artist}),
                    KARVO_TEXT("karvo", "Lyrics"), MessageIcon::Information);
            } else {
                error(answer.error);
            }
            // Runs after every outcome, errors included, once any message box is closed. A branch
            // that returned early would skip it.
            if (answered_) answered_();
        });
}

void LyricsExchangeCommands::lyricsWindowOpened(LyricsWindow& window) {
    // The menu and the drop handler both keep `this`, so this object must outlive the window's use
    // of them.
    window.addMenu(lyricsMenu(false), [this](int id) { run(id); });
    window.setFileDrop([this](const std::string& path) { importFile(path); });
}

void LyricsExchangeCommands::applyStoredDelay() {
    c_.idle.setLyricsDelay(readOwnSettings(c_.winIni.path()).lyricsDelayMs);
}

void LyricsExchangeCommands::delayDialog() {
    LyricsDelayDialog dialog(readOwnSettings(c_.winIni.path()).lyricsDelayMs, c_.clock, c_.openSink, &c_.mainWindow);
    if (execModal(dialog) != QDialog::Accepted) return;
    // Applied before it is saved, so a failed write loses only the stored value and the new delay
    // still works in this session.
    c_.idle.setLyricsDelay(dialog.delayMs());
    if (!writeLyricsDelay(c_.winIni.path(), dialog.delayMs(), c_.winIni.writer()))
        error(fillText(KARVO_TEXT("karvo", "Could not write %1: the delay holds until the program ends."),
                       {c_.winIni.path()}));
}

void LyricsExchangeCommands::error(const std::string& text) {
    // The beep comes first because the message box waits for an answer.
    c_.prompts.beep();
    c_.prompts.messageBox(text, KARVO_TEXT("karvo", "Error"), MessageIcon::Exclamation);
}

}  // namespace karvo
