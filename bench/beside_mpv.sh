# Sourced by the benchmarks that measure the real program beside mpv playing
# the demo duet (track 2) with no video to its null output. They set tools
# (the build's tool folder), work (a scratch folder holding the demo image),
# seconds (how long each measurement lasts) and server (the display
# server's process id); kpid is the program measured, mpid mpv.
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
# freshData: the demo's data folder as a first start finds it, in $work/data.
freshData() {
    rm -rf "$work/data" "$work/fresh"
    "$tools/karvo-demo-image" "$work/fresh" >/dev/null && mv "$work/fresh/data" "$work/data"
    rm -rf "$work/fresh"
}
# toTheDuet: the program plays track 1, then goes on to the duet.
toTheDuet() {
    playerctl -p karvo play
    waitFor 50 trackIs 1 || { echo "$(basename "$0"): track 1 did not play" >&2; exit 1; }
    playerctl -p karvo next
    waitFor 50 trackIs 2 || { echo "$(basename "$0"): track 2 did not play" >&2; exit 1; }
}

# demoTrack2: the duet's PCM, for mpv, from the demo image in $work.
demoTrack2() {
    [ "$seconds" -le 40 ] || { echo "$(basename "$0"): the duet lasts 45 s: at most 40 s" >&2; exit 1; }
    # Track 2 starts after track 1's 34 s; 2352 bytes a sector, 75 sectors a second.
    dd if="$work/demo.bin" of="$work/track2.raw" bs=2352 skip=$((34 * 75)) count=$((45 * 75)) status=none
}

# besideMpv LINE: mpv plays while the program $kpid runs; appends "LINE program mpv server" in per cent to
# $work/results. The program runs on.
besideMpv() {
    mpv --no-config --no-video --ao=null --really-quiet --length=$((seconds + 3)) --demuxer=rawaudio \
        --demuxer-rawaudio-format=s16le --demuxer-rawaudio-rate=44100 --demuxer-rawaudio-channels=2 \
        "$work/track2.raw" &
    mpid=$!
    # Both past their start: the band scrolls, mpv plays.
    sleep 1.5
    local k0 m0 x0 t0 k1 m1 x1 t1
    k0=$(cpuTicks $kpid) m0=$(cpuTicks $mpid) x0=$(cpuTicks "$server") t0=$(date +%s.%N)
    sleep "$seconds"
    k1=$(cpuTicks $kpid) m1=$(cpuTicks $mpid) x1=$(cpuTicks "$server") t1=$(date +%s.%N)
    wait $mpid || true
    mpid=""
    awk -v s="$1" -v k=$((k1 - k0)) -v m=$((m1 - m0)) -v x=$((x1 - x0)) -v t="$ticks" -v a="$t0" -v b="$t1" \
        'BEGIN { r = (b - a) * t; printf "%s %.2f %.2f %.2f\n", s, 100 * k / r, 100 * m / r, 100 * x / r }' \
        >>"$work/results"
}

stopProgram() {
    kill -TERM $kpid && wait $kpid || true
    kpid=""
}

# printTable SERVER ROW...: a row "KEY|NAME" gives the minimum, median and
# maximum of the results whose line begins with KEY (two words), named NAME.
printTable() {
    local row
    printf '| window | karvo | %s | mpv --no-video | karvo / mpv (median) |\n|---|---|---|---|---|\n' "$1"
    shift
    for row in "$@"; do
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
}

# programRows SIZE...: table rows for each size and each of $labels ("this", or "before" and "after").
programRows() {
    local size label
    rows=()
    for size in "$@"; do
        for label in "${labels[@]}"; do
            if [ "$label" = this ]; then rows+=("$label $size|$size"); else rows+=("$label $size|$size $label"); fi
        done
    done
}
