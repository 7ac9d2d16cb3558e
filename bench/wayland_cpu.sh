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
[ "$seconds" -le 40 ] || { echo "wayland_cpu: the duet lasts 45 s: at most 40 s" >&2; exit 1; }

tools=$build/src/app/tools
programs=("$build/src/app/karvo") labels=(this)
if [ -n "${KARVO_BENCH_BEFORE:-}" ]; then
    programs=("$KARVO_BENCH_BEFORE/src/app/karvo" "${programs[0]}") labels=(before after)
fi
wpid=$(pgrep -n -x weston)

work=$(mktemp -d)
kpid="" mpid=""
cleanup() {
    for p in $mpid $kpid; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$tools/karvo-demo-image" "$work" >/dev/null
# Track 2 starts after track 1's 34 s; 2352 bytes a sector, 75 sectors a second.
dd if="$work/demo.bin" of="$work/track2.raw" bs=2352 skip=$((34 * 75)) count=$((45 * 75)) status=none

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
discLoaded() { [ "$("$tools/karvo-ctl" disc-loaded 2>/dev/null)" = 1 ]; }
startKarvo() {
    "$1" --audio null --drive "$work/demo.cue" --data-dir "$work/data" >"$work/karvo.log" 2>&1 &
    kpid=$!
    waitFor 100 discLoaded || { echo "wayland_cpu: karvo did not load the disc" >&2; cat "$work/karvo.log" >&2; exit 1; }
}

# The settings file a first start leaves, whose window place the runs set.
"$tools/karvo-demo-image" "$work/fresh" >/dev/null
mv "$work/fresh/data" "$work/data"
startKarvo "$build/src/app/karvo"
kill -TERM $kpid && wait $kpid || true
kpid=""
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
    rm -rf "$work/data" && "$tools/karvo-demo-image" "$work/fresh" >/dev/null && mv "$work/fresh/data" "$work/data"
    rm -rf "$work/fresh"
    settingsFor "${size%x*}" "${size#*x}"
    startKarvo "$karvo"
    playerctl -p karvo play
    waitFor 50 trackIs 1 || { echo "wayland_cpu: track 1 did not play" >&2; exit 1; }
    playerctl -p karvo next
    waitFor 50 trackIs 2 || { echo "wayland_cpu: track 2 did not play" >&2; exit 1; }
    mpv --no-config --no-video --ao=null --really-quiet --length=$((seconds + 3)) --demuxer=rawaudio \
        --demuxer-rawaudio-format=s16le --demuxer-rawaudio-rate=44100 --demuxer-rawaudio-channels=2 \
        "$work/track2.raw" &
    mpid=$!
    sleep 1.5
    local k0 m0 w0 t0 k1 m1 w1 t1
    k0=$(cpuTicks $kpid) m0=$(cpuTicks $mpid) w0=$(cpuTicks "$wpid") t0=$(date +%s.%N)
    sleep "$seconds"
    k1=$(cpuTicks $kpid) m1=$(cpuTicks $mpid) w1=$(cpuTicks "$wpid") t1=$(date +%s.%N)
    wait $mpid || true
    mpid=""
    kill -TERM $kpid && wait $kpid || true
    kpid=""
    awk -v s="$3 $size" -v k=$((k1 - k0)) -v m=$((m1 - m0)) -v x=$((w1 - w0)) -v t="$ticks" -v a="$t0" -v b="$t1" \
        'BEGIN { r = (b - a) * t; printf "%s %.2f %.2f %.2f\n", s, 100 * k / r, 100 * m / r, 100 * x / r }' \
        >>"$work/results"
}

echo "== CPU in per cent of a core over $seconds s, $reps repetitions on weston (pixman): min / median / max"
for ((i = 0; i < reps; i++)); do
    for size in "${sizes[@]}"; do
        for p in "${!programs[@]}"; do run "$size" "${programs[$p]}" "${labels[$p]}"; done
    done
done
printf '| window | karvo | weston | mpv --no-video | karvo / mpv (median) |\n|---|---|---|---|---|\n'
for size in "${sizes[@]}"; do
    for label in "${labels[@]}"; do
        name=$size
        [ "$label" = this ] || name="$size $label"
        grep "^$label $size " "$work/results" | awk -v s="$name" '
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
done
