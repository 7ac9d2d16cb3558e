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
# Track 2 starts after track 1's 34 s; 2352 bytes a sector, 75 sectors a second.
dd if="$work/demo.bin" of="$work/track2.raw" bs=2352 skip=$((34 * 75)) count=$((45 * 75)) status=none
[ "$seconds" -le 40 ] || { echo "window_cpu: the duet lasts 45 s: at most 40 s" >&2; exit 1; }

ticks=$(getconf CLK_TCK)
cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
waitFor() {
    local tenths=$1 i=0
    shift
    until "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ $i -lt "$tenths" ] || return 1
        sleep 0.1
    done
}
trackIs() { [ "$(playerctl -p karvo metadata xesam:trackNumber 2>/dev/null)" = "$1" ]; }
windowSize() { xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: *//p'; }
discLoaded() { [ "$("$tools/karvo-ctl" disc-loaded 2>/dev/null)" = 1 ]; }

# besideMpv LINE: mpv plays while the program $kpid runs; appends "LINE program mpv xserver" in per cent to
# results, and stops the program.
besideMpv() {
    mpv --no-config --no-video --ao=null --really-quiet --length=$((seconds + 3)) --demuxer=rawaudio \
        --demuxer-rawaudio-format=s16le --demuxer-rawaudio-rate=44100 --demuxer-rawaudio-channels=2 \
        "$work/track2.raw" &
    mpid=$!
    # Both past their start: the band scrolls, mpv plays.
    sleep 1.5
    local k0 m0 x0 t0 k1 m1 x1 t1
    k0=$(cpuTicks $kpid) m0=$(cpuTicks $mpid) x0=$(cpuTicks $xpid) t0=$(date +%s.%N)
    sleep "$seconds"
    k1=$(cpuTicks $kpid) m1=$(cpuTicks $mpid) x1=$(cpuTicks $xpid) t1=$(date +%s.%N)
    [ -z "${win:-}" ] || [ "$(windowSize "$win")" = "$size" ] || echo "window_cpu: the window became $(windowSize "$win")" >&2
    wait $mpid || true
    mpid=""
    kill -TERM $kpid && wait $kpid || true
    kpid=""
    awk -v s="$1" -v k=$((k1 - k0)) -v m=$((m1 - m0)) -v x=$((x1 - x0)) -v t="$ticks" -v a="$t0" -v b="$t1" \
        'BEGIN { r = (b - a) * t; printf "%s %.2f %.2f %.2f\n", s, 100 * k / r, 100 * m / r, 100 * x / r }' \
        >>"$work/results"
}

# run SIZE PROGRAM LABEL: one repetition of karvo.
run() {
    local size=$1 w=${1%x*} h=${1#*x} karvo=$2 win
    rm -rf "$work/data" && "$tools/karvo-demo-image" "$work/fresh" >/dev/null && mv "$work/fresh/data" "$work/data"
    rm -rf "$work/fresh"
    env ${KARVO_BENCH_SCALE:+QT_SCALE_FACTOR=$KARVO_BENCH_SCALE} \
        "$karvo" --audio null --drive "$work/demo.cue" --data-dir "$work/data" >"$work/karvo.log" 2>&1 &
    kpid=$!
    waitFor 100 discLoaded || { echo "window_cpu: karvo did not load the disc" >&2; cat "$work/karvo.log" >&2; exit 1; }
    win=$(xdotool search --onlyvisible --pid "$kpid" 2>/dev/null | head -n 1)
    playerctl -p karvo play
    waitFor 50 trackIs 1 || { echo "window_cpu: track 1 did not play" >&2; exit 1; }
    playerctl -p karvo next
    waitFor 50 trackIs 2 || { echo "window_cpu: track 2 did not play" >&2; exit 1; }
    # The window settles its geometry after it shows and a new track: size it until it stays.
    sized() { xdotool windowsize "$win" "$w" "$h" && sleep 0.3 && [ "$(windowSize "$win")" = "$size" ]; }
    waitFor 30 sized || { echo "window_cpu: the window stays $(windowSize "$win"), not $size" >&2; exit 1; }
    besideMpv "$3 $size"
}

# runFloor: one repetition of bench/frame_floor, in a window and bare.
floor=$build/bench/frame_floor
runFloor() {
    "$floor" 550 200 &
    kpid=$!
    besideMpv "floor 550x200"
    "$floor" --bare &
    kpid=$!
    besideMpv "bare wake"
}

echo "== CPU in per cent of a core over $seconds s, $reps repetitions: min / median / max${KARVO_BENCH_SCALE:+, karvo at device pixel ratio $KARVO_BENCH_SCALE}"
for ((i = 0; i < reps; i++)); do
    for size in "${sizes[@]}"; do
        for p in "${!programs[@]}"; do run "$size" "${programs[$p]}" "${labels[$p]}"; done
    done
    [ ! -x "$floor" ] || runFloor
done
rows=()
for size in "${sizes[@]}"; do
    for label in "${labels[@]}"; do
        name=$size
        [ "$label" = this ] || name="$size $label"
        rows+=("$label $size|$name")
    done
done
[ ! -x "$floor" ] || rows+=("floor 550x200|frame floor: no drawing, one X request a frame"
    "bare wake|bare wake-up: no Qt, no window, one X request a frame")
printf '| window | karvo | X server | mpv --no-video | karvo / mpv (median) |\n|---|---|---|---|---|\n'
for row in "${rows[@]}"; do
    grep "^${row%%|*} " "$work/results" | awk -v s="${row#*|}" '
        function stats(col,   n, i, j, t, v) {
            n = 0
            for (i = 1; i <= NR; i++) v[++n] = val[i, col]
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            med[col] = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            return sprintf("%.2f / %.2f / %.2f", v[1], med[col], v[n])
        }
        { val[NR, 1] = $3; val[NR, 2] = $4; val[NR, 3] = $5 }
        END {
            k = stats(1); m = stats(2); x = stats(3)
            printf "| %s | %s | %s | %s | %.2f |\n", s, k, x, m, (med[2] > 0 ? med[1] / med[2] : 0)
        }'
done
