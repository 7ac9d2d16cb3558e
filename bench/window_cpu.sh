#!/bin/bash
# What a user's machine pays for the lyric band: the real karvo playing the
# demo duet (track 2) with its window at 550x200, 1000x519 and 1600x900 on
# one X server (Xvfb), while mpv plays the same track's PCM with no video to
# its null output in the same interval. Prints the CPU of karvo, of mpv and
# of the X server in per cent of a core (from /proc/PID/stat), the minimum,
# median and maximum of several repetitions, and karvo's ratio to mpv (goal:
# at most 1.0 at 550x200, 1.5 at 1600x900).
# With KARVO_BENCH_BEFORE=OTHER_BUILD_DIR the karvo of that build runs too,
# alternating with this one in every repetition, for a before and after.
# With KARVO_BENCH_SCALE=RATIO (1.5, say) karvo runs at that device pixel
# ratio, the window still at the sizes in device pixels.
# When the build has bench/frame_floor, a row gives what a window woken
# for every frame pays before it draws (one X request a frame), beside mpv
# alike: the part of karvo's figure that no drawing can save; and a last
# one what a loop without Qt pays for the same wake-ups and requests.
# usage: bench/window_cpu.sh [BUILD_DIR] [SECONDS] [REPETITIONS]   (default: build 20 5)
set -euo pipefail
build=${1:-build}
seconds=${2:-20}
reps=${3:-5}
sizes=(550x200 1000x519 1600x900)

# A private session bus for the program's MPRIS face, which starts play.
if [ -z "${KARVO_BENCH_BUS:-}" ]; then
    export KARVO_BENCH_BUS=1
    unset DBUS_SESSION_BUS_ADDRESS
    exec dbus-run-session -- "$0" "$@"
fi

tools=$build/src/app/tools
programOf() { [ -x "$1/src/app/karvo" ] && echo "$1/src/app/karvo" || find "$1" -name karvo -type f -perm -u+x | head -n 1; }
programs=("$(programOf "$build")") labels=(this)
if [ -n "${KARVO_BENCH_BEFORE:-}" ]; then
    programs=("$(programOf "$KARVO_BENCH_BEFORE")" "${programs[0]}") labels=(before after)
fi
for tool in Xvfb mpv xdotool playerctl; do
    command -v $tool >/dev/null || { echo "window_cpu: $tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
xpid="" kpid="" mpid=""
cleanup() {
    for p in $mpid $kpid $xpid; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/private_x.sh"
startPrivateX "$work"

"$tools/karvo-demo-image" "$work" >/dev/null
server=$xpid
. "$(dirname "$0")/beside_mpv.sh"
demoTrack2
windowSize() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: *//p'; }

# run SIZE PROGRAM LABEL: one repetition of karvo.
run() {
    local size=$1 w=${1%x*} h=${1#*x} karvo=$2 win
    freshData
    env ${KARVO_BENCH_SCALE:+QT_SCALE_FACTOR=$KARVO_BENCH_SCALE} \
        "$karvo" --audio null --drive "$work/demo.cue" --data-dir "$work/data" >"$work/karvo.log" 2>&1 &
    kpid=$!
    waitFor 100 discLoaded || { echo "window_cpu: karvo did not load the disc" >&2; cat "$work/karvo.log" >&2; exit 1; }
    win=$(xdotool search --onlyvisible --pid "$kpid" 2>/dev/null | head -n 1)
    toTheDuet
    # The window settles its geometry after it shows and a new track: size it until it stays.
    sized() { xdotool windowsize "$win" "$w" "$h" && sleep 0.3 && [ "$(windowSize "$win")" = "$size" ]; }
    waitFor 30 sized || { echo "window_cpu: the window stays $(windowSize "$win"), not $size" >&2; exit 1; }
    besideMpv "$3 $size"
    [ "$(windowSize "$win")" = "$size" ] || echo "window_cpu: the window became $(windowSize "$win")" >&2
    stopProgram
}

# runFloor: one repetition of bench/frame_floor, in a window and bare.
floor=$build/bench/frame_floor
runFloor() {
    "$floor" 550 200 &
    kpid=$!
    besideMpv "floor 550x200"
    stopProgram
    "$floor" --bare &
    kpid=$!
    besideMpv "bare wake"
    stopProgram
}

echo "== CPU in per cent of a core over $seconds s, $reps repetitions: min / median / max${KARVO_BENCH_SCALE:+, karvo at device pixel ratio $KARVO_BENCH_SCALE}"
for ((i = 0; i < reps; i++)); do
    for size in "${sizes[@]}"; do
        for p in "${!programs[@]}"; do run "$size" "${programs[$p]}" "${labels[$p]}"; done
    done
    [ ! -x "$floor" ] || runFloor
done
programRows "${sizes[@]}"
[ ! -x "$floor" ] || rows+=("floor 550x200|frame floor: no drawing, one X request a frame"
    "bare wake|bare wake-up: no Qt, no window, one X request a frame")
printTable "X server" "${rows[@]}"
