// karvo-demo-image DIR: writes DIR/demo.cue and DIR/demo.bin, a disc of four
// short synthesized tunes, so the player can be tried without a CD, and in
// DIR/data a database that knows the disc, with songs timed to its melodies.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cd/cue_image.h"
#include "cd/drive.h"
#include "demo_songs.h"

namespace karvo {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRest = 0;

struct Note {
    int midi;  // kRest for silence
    double beats;
};

// How one voice sounds: harmonic amplitudes and how a note fades.
struct Timbre {
    std::vector<double> harmonics;
    double attackS;
    double decayS;   // time to fall to the sustain level
    double sustain;  // 0..1; 0 makes a plucked note
    double releaseS;
};

struct Tune {
    int seconds;
    double bpm;
    int beatsPerBar;
    std::vector<Note> melody;    // repeated until the tune ends
    std::vector<int> bassRoots;  // one per bar, repeated
    Timbre lead;
    double pan;  // lead position: -1 left .. 1 right; the bass sits opposite
};

const Timbre kFlute{{1.0, 0.35, 0.12, 0.05}, 0.03, 0.15, 0.7, 0.12};
const Timbre kPluck{{1.0, 0.6, 0.3, 0.2, 0.1}, 0.004, 0.5, 0.0, 0.1};
const Timbre kReed{{1.0, 0.1, 0.45, 0.05, 0.25}, 0.02, 0.2, 0.6, 0.15};
const Timbre kBell{{1.0, 0.0, 0.5, 0.0, 0.2, 0.0, 0.1}, 0.002, 1.2, 0.0, 0.3};
const Timbre kBass{{1.0, 0.3, 0.08}, 0.01, 0.6, 0.25, 0.2};

// Four tunes in different keys, tempos and voices; lengths within 25 to 60 s.
std::vector<Tune> tunes() {
    return {
        // C major, a walking tune.
        {34,
         104,
         4,
         {{64, 1}, {67, 1}, {72, 1.5}, {71, 0.5}, {69, 1},    {67, 1}, {64, 2},   {65, 1},
          {69, 1}, {72, 1}, {74, 1},   {72, 2},   {kRest, 2}, {76, 1}, {74, 0.5}, {72, 0.5},
          {71, 1}, {69, 1}, {67, 1.5}, {65, 0.5}, {64, 1},    {62, 1}, {60, 3},   {kRest, 1}},
         {48, 53, 45, 43, 48, 53, 43, 48},
         kFlute,
         -0.3},
        // A minor waltz.
        {45,
         132,
         3,
         {{69, 1}, {72, 1}, {76, 1}, {77, 2}, {76, 1}, {74, 1}, {71, 1},    {67, 1},   {69, 3},
          {72, 1}, {71, 1}, {69, 1}, {68, 2}, {71, 1}, {76, 3}, {kRest, 3}, {81, 1},   {79, 1},
          {77, 1}, {76, 2}, {74, 1}, {72, 1}, {71, 1}, {68, 1}, {69, 3},    {kRest, 3}},
         {45, 41, 43, 40, 45, 40, 41, 40, 45, 43, 41, 40},
         kPluck,
         0.35},
        // F major, quick and bright.
        {28,
         150,
         4,
         {{65, 0.5}, {69, 0.5}, {72, 0.5}, {77, 0.5}, {76, 1},   {72, 1}, {74, 0.5}, {72, 0.5},
          {70, 0.5}, {69, 0.5}, {67, 2},   {69, 0.5}, {70, 0.5}, {72, 1}, {74, 0.5}, {76, 0.5},
          {77, 1},   {79, 0.5}, {77, 0.5}, {76, 0.5}, {74, 0.5}, {72, 1}, {kRest, 1}},
         {41, 46, 48, 41},
         kReed,
         -0.2},
        // D dorian, slow bells.
        {54,
         76,
         4,
         {{62, 2}, {69, 1}, {67, 1}, {65, 2}, {64, 1}, {62, 1}, {60, 2}, {64, 2}, {62, 4}, {69, 2},
          {71, 1}, {72, 1}, {74, 2}, {72, 1}, {69, 1}, {67, 3}, {65, 1}, {64, 2}, {62, 2}, {kRest, 4}},
         {38, 36, 43, 38, 45, 43, 41, 38},
         kBell,
         0.25},
    };
}

double frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Adds one note to the stereo buffer `out` (frames interleaved as floats).
void addNote(std::vector<float>& out, int midi, double startS, double lengthS, const Timbre& timbre, double gain,
             double pan) {
    const double f = frequency(midi);
    const size_t first = static_cast<size_t>(startS * kSampleRate);
    const size_t frames = static_cast<size_t>((lengthS + timbre.releaseS) * kSampleRate);
    const double left = gain * std::sqrt(0.5 * (1 - pan));
    const double right = gain * std::sqrt(0.5 * (1 + pan));
    for (size_t i = 0; i < frames && (first + i) * 2 + 1 < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double env;
        if (t < timbre.attackS) {
            env = t / timbre.attackS;
        } else if (timbre.sustain == 0.0) {
            env = std::exp(-(t - timbre.attackS) / timbre.decayS);
        } else {
            const double d = std::min(1.0, (t - timbre.attackS) / timbre.decayS);
            env = 1.0 - (1.0 - timbre.sustain) * d;
        }
        if (t > lengthS) env *= std::max(0.0, 1.0 - (t - lengthS) / timbre.releaseS);
        // A slow vibrato keeps held notes alive.
        const double phase = 2 * kPi * f * t + 0.002 * f * std::sin(2 * kPi * 5.0 * t) / 5.0;
        double v = 0;
        for (size_t h = 0; h < timbre.harmonics.size(); ++h) v += timbre.harmonics[h] * std::sin(phase * double(h + 1));
        out[(first + i) * 2] += static_cast<float>(v * env * left);
        out[(first + i) * 2 + 1] += static_cast<float>(v * env * right);
    }
}

TrackSamples render(const Tune& tune) {
    const size_t frames = static_cast<size_t>(tune.seconds) * kSampleRate;
    std::vector<float> mix(frames * 2, 0.0f);
    const double beatS = 60.0 / tune.bpm;

    double beat = 0;
    for (size_t n = 0; beat * beatS < tune.seconds - 2.0; n = (n + 1) % tune.melody.size()) {
        const Note& note = tune.melody[n];
        if (note.midi != kRest)
            addNote(mix, note.midi, beat * beatS, note.beats * beatS * 0.9, tune.lead, 0.5, tune.pan);
        beat += note.beats;
    }
    const double barS = beatS * tune.beatsPerBar;
    for (size_t bar = 0; bar * barS < tune.seconds - 2.0; ++bar) {
        const int root = tune.bassRoots[bar % tune.bassRoots.size()];
        addNote(mix, root, bar * barS, barS * 0.45, kBass, 0.35, -tune.pan);
        addNote(mix, root + 7, bar * barS + barS / 2, barS * 0.4, kBass, 0.25, -tune.pan);
    }

    float peak = 1e-6f;
    for (float v : mix) peak = std::max(peak, std::abs(v));
    const double scale = 0.8 * 32767 / peak;
    const size_t fadeFrames = 2 * kSampleRate;  // the tune fades out over its last two seconds
    TrackSamples samples(mix.size());
    for (size_t i = 0; i < frames; ++i) {
        const double fade = i + fadeFrames > frames ? static_cast<double>(frames - i) / fadeFrames : 1.0;
        for (int c = 0; c < 2; ++c)
            samples[i * 2 + c] = static_cast<int16_t>(std::lround(mix[i * 2 + c] * scale * fade));
    }
    return samples;
}

// When the melody's notes start, as render() plays them: what the songs are timed to.
std::vector<double> noteStarts(const Tune& tune) {
    std::vector<double> starts;
    const double beatS = 60.0 / tune.bpm;
    double beat = 0;
    for (size_t n = 0; beat * beatS < tune.seconds - 2.0; n = (n + 1) % tune.melody.size()) {
        if (tune.melody[n].midi != kRest) starts.push_back(beat * beatS);
        beat += tune.melody[n].beats;
    }
    return starts;
}

int run(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::puts(
            "usage: karvo-demo-image DIR\nwrites DIR/demo.cue and DIR/demo.bin: a disc of four short tunes,\nand "
            "DIR/data: its records and songs");
        return 0;
    }
    if (argc != 2) {
        std::fputs("usage: karvo-demo-image DIR\n", stderr);
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "karvo-demo-image: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    std::vector<TrackSamples> tracks;
    for (const Tune& tune : tunes()) tracks.push_back(render(tune));
    const std::string cue = (dir / "demo.cue").string();
    std::string error;
    if (!writeCueImage(cue, tracks, &error)) {
        std::fprintf(stderr, "karvo-demo-image: %s\n", error.c_str());
        return 1;
    }
    std::vector<DemoTrack> songs;
    for (const Tune& tune : tunes()) songs.push_back({tune.seconds, noteStarts(tune)});
    if (!writeDemoSongs(dir / "data", songs, &error)) {
        std::fprintf(stderr, "karvo-demo-image: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", cue.c_str());
    return 0;
}

}  // namespace
}  // namespace karvo

int main(int argc, char** argv) { return karvo::run(argc, argv); }
