#!/bin/bash
# Plays the demo duet through the player with the lyric band drawn off screen
# and reports the largest difference between a syllable's time and the play
# clock of the first frame that draws it at the now line (goal: 17 ms), the
# frame rate, and the CPU it takes beside mpv playing the same PCM to its null
# output; then the CPU of a loaded, stopped disc (goal: under 0.2 % of a core).
# AUDIO is the sound output (pulse, alsa, null, auto); pulse without a
# PULSE_SERVER starts a sound server of its own with a null sink for the run,
# and the latency it reports is printed beside the sync.
# usage: bench/sing_along_sync.sh [BUILD_DIR] [AUDIO]   (default: build auto)
set -euo pipefail
if [ "${2:-}" = pulse ] && [ -z "${PULSE_SERVER:-}" ]; then
    exec "$(dirname "$0")/../tests/support/with_pulse.sh" "$0" "$@"
fi
build=${1:-build}
audio=${2:-auto}
tools=$build/src/app/tools
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tools/karvo-demo-image" "$work" >/dev/null
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$work/runtime"

echo "== sync: the whole duet (track 2)"
"$tools/karvo-sync-log" --drive "$work/demo.cue" --data-dir "$work/data" --track 2 --log "$work/sync.log" --audio "$audio" 2>/dev/null
# Where a line has slowed down a pixel spans more milliseconds, and a syllable
# stands on the line for longer: the difference by speed.
awk '!/^#/ {b = $6 < 3530 ? "slower than 3530 px/min (a pixel > 17 ms)" : "3530 px/min or faster"
            if (!(b in lo) || $5 < lo[b]) lo[b] = $5; if (!(b in hi) || $5 > hi[b]) hi[b] = $5; n[b]++}
     END {for (b in n) printf "  %s: %d syllables, differences %d to %d ms\n", b, n[b], lo[b], hi[b]}' "$work/sync.log"

seconds=20
echo "== CPU: the duet for $seconds s with the band"
TIMEFORMAT="whole process: %U s user, %S s system in %R s"
time "$tools/karvo-sync-log" --drive "$work/demo.cue" --data-dir "$work/data" --track 2 --seconds $seconds --audio "$audio" 2>/dev/null

if command -v mpv >/dev/null; then
    echo "== CPU: mpv --no-video --ao=null, the same track's PCM for $seconds s"
    # Track 2 starts after track 1's 34 s; 2352 bytes a sector, 75 sectors a second.
    dd if="$work/demo.bin" of="$work/track2.raw" bs=2352 skip=$((34 * 75)) count=$((45 * 75)) status=none
    time mpv --no-config --no-video --ao=null --really-quiet --length=$seconds --demuxer=rawaudio \
        --demuxer-rawaudio-format=s16le --demuxer-rawaudio-rate=44100 --demuxer-rawaudio-channels=2 "$work/track2.raw"
else
    echo "== mpv is not installed: no comparison"
fi

echo "== CPU: the disc loaded and stopped for $seconds s"
"$tools/karvo-sync-log" --drive "$work/demo.cue" --data-dir "$work/data" --stopped $seconds 2>/dev/null
