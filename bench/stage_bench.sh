#!/bin/bash
# The stage display at 1920x1080 beside mpv showing a 60 fps video of the
# same size with karaoke subtitles (ASS \kf), in one run on one X server
# (Xvfb): the CPU of each process and of the X server while it runs (goal:
# the stage below mpv), the stage's paints a second, and its frame lag through
# karvo-sync-log (goal: at most 16 ms). Installs mpv, ffmpeg and Xvfb from
# Debian when they are missing.
# usage: bench/stage_bench.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build=${1:-build}
seconds=${2:-20}
tools=$build/src/app/tools

need=()
command -v mpv >/dev/null || need+=(mpv)
command -v ffmpeg >/dev/null || need+=(ffmpeg)
command -v Xvfb >/dev/null || need+=(xvfb)
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

work=$(mktemp -d)
xpid=""
cleanup() {
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/private_x.sh"
startPrivateX "$work"

"$tools/karvo-demo-image" "$work" >/dev/null

# The duet's words, a syllable a beat at 132 a minute (45 cs), a verse a
# line: what the stage shows, as karaoke subtitles.
verses=("{\\kf45}Turn {\\kf45}a{\\kf45}round {\\kf45}and {\\kf45}round {\\kf45}we {\\kf45}go, {\\kf45}light{\\kf45}ly {\\kf45}on {\\kf45}our {\\kf45}toes,"
        "{\\kf45}Fol{\\kf45}low {\\kf45}me {\\kf45}and {\\kf45}hold {\\kf45}my {\\kf45}hand, {\\kf45}dance {\\kf45}a{\\kf45}cross {\\kf45}the {\\kf45}land,")
{
    printf '[Script Info]\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n[V4+ Styles]\n'
    printf 'Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n'
    printf 'Style: Odd,DejaVu Sans,144,&H002850FF,&H000AD6FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,8,40,40,300,1\n'
    printf 'Style: Even,DejaVu Sans,144,&H00FFFFFF,&H00FFC840,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,2,0,2,40,40,300,1\n\n'
    printf '[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n'
    t=0
    for ((i = 0; t < seconds * 100; i++)); do
        s=$t e=$((t + 545))
        style=$([ $((i % 2)) -eq 0 ] && echo Odd || echo Even)
        printf 'Dialogue: 0,%d:%02d:%02d.%02d,%d:%02d:%02d.%02d,%s,,0,0,0,,%s\n' \
            $((s / 360000)) $((s / 6000 % 60)) $((s / 100 % 60)) $((s % 100)) \
            $((e / 360000)) $((e / 6000 % 60)) $((e / 100 % 60)) $((e % 100)) "$style" "${verses[$((i % 2))]}"
        t=$e
    done
} >"$work/karaoke.ass"
ffmpeg -loglevel error -f lavfi -i "color=c=0x101010:s=1920x1080:r=60" -t "$seconds" -c:v libx264 -preset ultrafast \
    -pix_fmt yuv420p "$work/video.mkv"

xcpu() { awk '{print $14 + $15}' "/proc/$xpid/stat"; }
ticks=$(getconf CLK_TCK)
# measure NAME COMMAND...: the CPU of the command and of the X server meanwhile.
measure() {
    local name=$1
    shift
    local x0 x1
    x0=$(xcpu)
    TIMEFORMAT="%U %S %R"
    if ! { time "$@" >"$work/out" 2>"$work/err"; } 2>"$work/time"; then
        echo "  $name: failed: $(tail -n 1 "$work/err")"
        return
    fi
    x1=$(xcpu)
    read -r user sys real <"$work/time"
    awk -v n="$name" -v u="$user" -v s="$sys" -v r="$real" -v x=$((x1 - x0)) -v t="$ticks" 'BEGIN {
        p = 100 * (u + s) / r; q = 100 * x / t / r
        printf "  %-44s %5.1f %% of a core, X server %5.1f %%, together %5.1f %%\n", n, p, q, p + q }'
}

echo "== CPU for $seconds s at 1920x1080 (process, and the X server meanwhile)"
for style in Scroll Lines; do
    measure "karvo: the duet on the band and the stage ($style)" "$tools/karvo-sync-log" --drive "$work/demo.cue" \
        --data-dir "$work/data" --track 2 --seconds "$seconds" --silent --stage "$style"
    grep '^stage' "$work/out" | sed 's/^/    /'
done
measure "karvo: the duet on the band alone" "$tools/karvo-sync-log" --drive "$work/demo.cue" --data-dir "$work/data" \
    --track 2 --seconds "$seconds" --silent
# Xvfb has no GL: mpv draws in software, as the stage does.
measure "mpv --vo=x11: 60 fps video, \\kf subtitles" mpv --no-config --vo=x11 --hwdec=no --ao=null --fs \
    --geometry=1920x1080 --really-quiet --sub-file="$work/karaoke.ass" --length="$seconds" "$work/video.mkv"

echo "== the stage's frame lag: the whole duet (track 2), Scroll"
"$tools/karvo-sync-log" --drive "$work/demo.cue" --data-dir "$work/data" --track 2 --silent --stage Scroll 2>/dev/null |
    grep -E '^(stage|syllables|frames)' | sed 's/^/  /'
