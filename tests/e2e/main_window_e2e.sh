#!/bin/sh
# The real karvo under Xvfb with the demo image in its virtual tray: the
# caption names the disc, STOP and PLAY clicked with the mouse stop and play
# it, the time display shows lit dots and advances, and SIGTERM ends the
# program with its files saved.
# usage: main_window_e2e.sh KARVO DEMO_IMAGE_TOOL SCREEN_GRAB WORK_DIR
set -eu
if [ "${1:-}" != "--inside" ]; then
    for tool in xvfb-run xwininfo xdotool; do
        command -v $tool >/dev/null || { echo "$tool is missing (scripts/bootstrap installs it)"; exit 1; }
    done
    exec xvfb-run -a -s "-screen 0 800x500x24" "$0" --inside "$@"
fi
shift
KARVO=$1 DEMO=$2 GRAB=$3 WORK=$4
rm -rf "$WORK" && mkdir -p "$WORK/runtime" && chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"
unset DBUS_SESSION_BUS_ADDRESS
"$DEMO" "$WORK/disc" >/dev/null

"$KARVO" --data-dir "$WORK/data" --drive "$WORK/disc/demo.cue" >"$WORK/karvo.log" 2>&1 &
PID=$!
fail() { echo "FAIL: $*"; cat "$WORK/karvo.log"; kill "$PID" 2>/dev/null || true; exit 1; }

CAPTION="No Artist: No Title"  # a disc the database does not know yet
i=0
until xwininfo -name "$CAPTION" >/dev/null 2>&1; do
    i=$((i + 1)); [ $i -lt 100 ] || fail "no window captioned \"$CAPTION\""
    sleep 0.1
done
X=$(xwininfo -name "$CAPTION" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -name "$CAPTION" | sed -n 's/.*Absolute upper-left Y: *//p')
H=$(xwininfo -name "$CAPTION" | sed -n 's/.*Height: *//p')
display() { "$GRAB" --region $((X + 6)) $((Y + 5)) 93 16; }
playButton() { "$GRAB" --region $((X + 74)) $((Y + H - 34)) 70 30 | cut -d' ' -f2; }
click() { xdotool mousemove "$1" "$2" click 1; }

# A disc the database does not know plays at once; STOP stops it, PLAY plays it.
sleep 1
PLAYING=$(playButton)
click $((X + 161)) $((Y + H - 19))
sleep 1
STOPPED=$(playButton)
[ "$STOPPED" != "$PLAYING" ] || fail "STOP did not stop the disc"
click $((X + 109)) $((Y + H - 19))
sleep 1
[ "$(playButton)" = "$PLAYING" ] || fail "PLAY did not play the disc"

# The status word slides through the display first; then the time shows.
sleep 6
set -- $(display); LIT1=$1 HASH1=$2
sleep 2.5
set -- $(display); LIT2=$1 HASH2=$2
[ "$LIT1" -gt 0 ] && [ "$LIT2" -gt 0 ] || fail "the display is blank ($LIT1, $LIT2 lit pixels)"
[ "$HASH1" != "$HASH2" ] || fail "the time display did not advance"

kill -TERM "$PID"
wait "$PID" || fail "karvo ended with status $?"
[ -s "$WORK/data/KARVO.DAT" ] || fail "no settings written"
[ -s "$WORK/data/KARVO.CDI" ] || fail "no database written"
echo "ok"
