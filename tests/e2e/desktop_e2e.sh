#!/bin/sh
# The real karvo as a desktop program: the command line answers without a
# display, the sound goes to a stream of its own on the sound server (whose
# volume MPRIS and the knob move), and images opened from elsewhere (a second start, a
# relative path, MPRIS OpenUri) land in the running player's tray.
# usage (inside run_session.sh and with_pulse.sh): desktop_e2e.sh KARVO KARVO_CTL DEMO_IMAGE_TOOL WORK_DIR
set -u
KARVO=$1 CTL=$2 DEMO=$3 WORK=$4
. "$(dirname "$0")/real_karvo_lib.sh"
rm -rf "$WORK" && mkdir -p "$WORK"
"$DEMO" "$WORK/disc" >/dev/null || fail "no demo image"
"$DEMO" "$WORK/other" >/dev/null || fail "no second image"

# Help and version need no display and no bus; a wrong option is refused.
for option in --help --version; do
    out=$(env -u DISPLAY -u QT_QPA_PLATFORM -u DBUS_SESSION_BUS_ADDRESS "$KARVO" $option 2>"$WORK/err"); status=$?
    expect "status of $option" 0 $status
    [ -n "$out" ] && [ ! -s "$WORK/err" ] || fail "$option printed \"$out\" and \"$(cat "$WORK/err")\""
done
expect "first line of --help" "usage: karvo [OPTIONS] [IMAGE]" "$("$KARVO" --help | head -1)"
"$KARVO" --bogus >/dev/null 2>"$WORK/err"; status=$?
expect "status of --bogus" 2 $status
grep -q "unknown option --bogus" "$WORK/err" && grep -q "^usage: karvo" "$WORK/err" ||
    fail "--bogus told: $(cat "$WORK/err")"

# The image as a plain argument, the sound on the server.
startKarvo --data-dir "$WORK/data" --audio pulse "$WORK/disc/demo.cue"
stream() { pactl list sink-inputs | grep -q 'media.name = "Karvo CD"'; }
waitFor 50 stream || fail "no Karvo CD stream on the server: $(pactl list sink-inputs)"
pactl list sink-inputs | grep -q 'media.role = "music"' || fail "the stream has no media role music"
playerctl -p karvo play || fail "playerctl play"
waitFor 50 sh -c '[ "$(playerctl -p karvo status)" = Playing ]' || fail "play did not start"
waitFor 50 sh -c 'pactl list sink-inputs | grep -q "Corked: no"' || fail "the stream does not play"

# MPRIS Volume is the stream's volume and nothing else's.
volume() { pactl list sink-inputs | sed -n 's/^[[:space:]]*Volume: front-left: [0-9]* \/ *\([0-9]*\)%.*front-right: [0-9]* \/ *\([0-9]*\)%.*/\1 \2/p'; }
sinkVolume() { pactl list sinks | sed -n 's/^[[:space:]]*Volume: front-left: [0-9]* \/ *\([0-9]*\)%.*/\1/p'; }
before=$(sinkVolume)
playerctl -p karvo volume 0.5 || fail "playerctl volume"
waitFor 30 sh -c "[ \"\$(pactl list sink-inputs | grep -c 'front-left: [0-9]* /  *50%')\" = 1 ]" ||
    fail "the stream's volume is $(volume), not 50 50"
expect "stream volume" "50 50" "$(volume)"
expect "the sink's own volume" "$before" "$(sinkVolume)"
playerctl -p karvo volume 1.0 || fail "playerctl volume 1"
waitFor 30 sh -c "[ \"\$(pactl list sink-inputs | grep -c 'front-left: [0-9]* /  *100%')\" = 1 ]" ||
    fail "the stream's volume is $(volume), not 100 100"

# The knob, dragged with the mouse, moves the same volume.
WIN=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | head -n 1)
[ -n "$WIN" ] || fail "no window"
geometry() { xwininfo -id "$WIN" | sed -n "s/.*$1: *//p"; }
X=$(geometry 'Absolute upper-left X') Y=$(geometry 'Absolute upper-left Y') W=$(geometry Width) H=$(geometry Height)
# The knob's centre is 22 pixels in from the lower right corner; left of it is a low volume.
xdotool mousemove $((X + W - 18)) $((Y + H - 18)) mousedown 1 sleep 0.1 \
    mousemove $((X + W - 40)) $((Y + H - 22)) sleep 0.2 mouseup 1
waitFor 30 sh -c "! pactl list sink-inputs | grep -q 'front-left: [0-9]* /  *100%'" ||
    fail "the knob did not move the stream's volume ($(volume))"
set -- $(volume)
knob=$(playerctl -p karvo volume)
awk -v k="$knob" -v l="$1" -v r="$2" 'BEGIN { d = k * 100 - l; e = k * 100 - r; exit !(d * d <= 1 && e * e <= 1) }' ||
    fail "the knob says $knob, the stream $1 $2"

# A second start with a relative path loads it into the running player's tray.
"$CTL" open-drawer || fail "open-drawer"
waitFor 30 sh -c "[ \"\$('$CTL' disc-loaded)\" = 0 ]" || fail "the disc stayed loaded with the tray open"
(cd "$WORK/other" && timeout 10 "$KARVO" demo.cue) >"$WORK/second.log" 2>&1
expect "second start's status" 0 $?
waitFor 50 discLoaded || fail "the handed-over image was not read"
kill -0 "$PID" 2>/dev/null || fail "the first karvo ended when the second started"
timeout 10 "$KARVO" "$WORK/missing.cue" >/dev/null 2>"$WORK/err"; status=$?
expect "second start with a missing image" 1 $status
grep -q "cannot load $WORK/missing.cue" "$WORK/err" || fail "the reason was not told: $(cat "$WORK/err")"

# MPRIS OpenUri with a file:// image; other schemes are refused.
mpris() { dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.karvo /org/mpris/MediaPlayer2 "$@"; }
mpris org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2 string:SupportedUriSchemes |
    grep -q '"file"' || fail "SupportedUriSchemes lacks file"
mpris org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2 string:SupportedMimeTypes |
    grep -q '"application/x-cue"' || fail "SupportedMimeTypes lacks application/x-cue"
"$CTL" open-drawer || fail "open-drawer"
waitFor 30 sh -c "[ \"\$('$CTL' disc-loaded)\" = 0 ]" || fail "the disc stayed loaded with the tray open"
mpris org.mpris.MediaPlayer2.Player.OpenUri "string:file://$WORK/disc/demo.cue" >/dev/null || fail "OpenUri"
waitFor 50 discLoaded || fail "the image OpenUri named was not read"
mpris org.mpris.MediaPlayer2.Player.OpenUri "string:http://127.0.0.1/demo.cue" >/dev/null 2>&1 &&
    fail "OpenUri took an http address"

stopKarvo
echo ok
