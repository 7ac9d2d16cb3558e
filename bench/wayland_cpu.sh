#!/bin/bash
# What the lyric band costs on a Wayland desktop: the real karvo playing the
# demo duet (track 2) with its window at 550x200, 1000x519 and 1600x900 on a
# headless weston that draws in software (tests/e2e/wayland_session.sh), while
# mpv plays the same track's PCM with no video to its null output in the
# same interval. Prints the CPU of karvo, of mpv and of weston in per cent
# of a core (from /proc/PID/stat), the minimum, median and maximum of several
# repetitions, and karvo's ratio to mpv. The window's size is set through the
# program's settings file: a Wayland client cannot be resized from outside.
# With KARVO_BENCH_BEFORE=OTHER_BUILD_DIR the karvo of that build runs too,
# alternating with this one in every repetition, for a before and after.
# usage: bench/wayland_cpu.sh [BUILD_DIR] [SECONDS] [REPETITIONS]   (default: build 20 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${KARVO_BENCH_INNER:-}" ]; then
    for tool in weston mpv playerctl; do
        command -v $tool >/dev/null || { echo "wayland_cpu: $tool is not installed" >&2; exit 1; }
    done
    build=$(cd "${1:-build}" && pwd)
    before=${KARVO_BENCH_BEFORE:+$(cd "$KARVO_BENCH_BEFORE" && pwd)}
    # An output that holds the largest window whole.
    KARVO_BENCH_INNER=1 KARVO_BENCH_BEFORE=$before KARVO_E2E_WIDTH=1920 KARVO_E2E_HEIGHT=1080 \
        exec "$here/../tests/e2e/wayland_session.sh" \
        "$here/$(basename "$0")" "$build" "${2:-20}" "${3:-5}"
fi
build=$1 seconds=$2 reps=$3
sizes=(550x200 1000x519 1600x900)

tools=$build/src/app/tools
programs=("$build/src/app/karvo") labels=(this)
if [ -n "${KARVO_BENCH_BEFORE:-}" ]; then
    programs=("$KARVO_BENCH_BEFORE/src/app/karvo" "${programs[0]}") labels=(before after)
fi
server=$(pgrep -n -x weston)

work=$(mktemp -d)
kpid="" mpid=""
cleanup() {
    for p in $mpid $kpid; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$tools/karvo-demo-image" "$work" >/dev/null
. "$here/beside_mpv.sh"
demoTrack2

startKarvo() {
    "$1" --audio null --drive "$work/demo.cue" --data-dir "$work/data" >"$work/karvo.log" 2>&1 &
    kpid=$!
    waitFor 100 discLoaded || { echo "wayland_cpu: karvo did not load the disc" >&2; cat "$work/karvo.log" >&2; exit 1; }
}

# The settings file a first start leaves, whose window place the runs set.
freshData
startKarvo "$build/src/app/karvo"
stopProgram
cp "$work/data/KARVO.DAT" "$work/settings"
le16() { printf "\\\\x%02x\\\\x%02x" $(($1 & 255)) $((($1 >> 8) & 255)); }
# windowLeft, Top, Right, Bottom and the heights for each number of parts: 16-bit, least significant byte first.
settingsFor() {
    local w=$1 h=$2 bytes i
    bytes="$(le16 0)$(le16 0)$(le16 "$w")$(le16 "$h")"
    for ((i = 0; i < 11; i++)); do bytes+=$(le16 "$h"); done
    cp "$work/settings" "$work/data/KARVO.DAT"
    printf "$bytes" | dd of="$work/data/KARVO.DAT" conv=notrunc status=none
}

# run SIZE PROGRAM LABEL: one repetition of karvo beside mpv.
run() {
    local size=$1 karvo=$2
    freshData
    settingsFor "${size%x*}" "${size#*x}"
    startKarvo "$karvo"
    toTheDuet
    besideMpv "$3 $size"
    stopProgram
}

echo "== CPU in per cent of a core over $seconds s, $reps repetitions on weston (pixman): min / median / max"
for ((i = 0; i < reps; i++)); do
    for size in "${sizes[@]}"; do
        for p in "${!programs[@]}"; do run "$size" "${programs[$p]}" "${labels[$p]}"; done
    done
done
programRows "${sizes[@]}"
printTable weston "${rows[@]}"
