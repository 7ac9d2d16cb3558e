#!/bin/sh
# The real karvo with the demo disc and its data folder: once track 1 plays,
# the lyric band below the controls holds text in the part colour, and the
# text moves from one grab to the next; on a track without lyrics it is empty.
# usage (inside run_session.sh): lyrics_scroll_e2e.sh KARVO KARVO_CTL DEMO_IMAGE_TOOL BAND_GRAB WORK_DIR
set -u
KARVO=$1 CTL=$2 DEMO=$3 GRAB=$4 WORK=$5
. "$(dirname "$0")/real_karvo_lib.sh"
rm -rf "$WORK" && mkdir -p "$WORK"
"$DEMO" "$WORK/disc" >/dev/null || fail "no demo image"
startKarvo --data-dir "$WORK/disc/data" --drive "$WORK/disc/demo.cue"

WIN=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | head -n 1)
[ -n "$WIN" ] || fail "no window"
X=$(xwininfo -id "$WIN" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$WIN" | sed -n 's/.*Absolute upper-left Y: *//p')
W=$(xwininfo -id "$WIN" | sed -n 's/.*Width: *//p')
H=$(xwininfo -id "$WIN" | sed -n 's/.*Height: *//p')
# Logical pixels to the window's, up: a fractional ratio may blend the first row.
SCALE=${QT_SCALE_FACTOR:-1}
device() { awk -v n="$1" -v s="$SCALE" 'BEGIN { d = n * s; print (d == int(d)) ? d : int(d) + 1 }'; }
BAND_TOP=$(device 79)  # the band starts below the controls
[ "$H" -gt $((BAND_TOP + 20)) ] || fail "the window is too low for a lyric band (height $H)"
PART_COLOUR="150 0 200"  # the default colour of the first part
# The grabs read the server's pixels as they are, unscaled.
band() { env -u QT_SCALE_FACTOR "$GRAB" "$X" $((Y + BAND_TOP)) "$W" $((H - BAND_TOP)) $PART_COLOUR; }
SLIDERS_TOP=$(device 37)  # the thumbs' strips, 14 rows above the sliders' baseline
sliders() { env -u QT_SCALE_FACTOR "$GRAB" "$X" $((Y + SLIDERS_TOP)) "$W" $(($(device 51) - SLIDERS_TOP)) 0 0 0; }

playerctl -p karvo play || fail "playerctl play"
waitFor 30 sh -c '[ "$(playerctl -p karvo status)" = Playing ]' || fail "track 1 did not play"
expect "playing track" 1 "$(playerctl -p karvo metadata xesam:trackNumber)"
sleep 3
set -- $(band); TEXT1=$1 HASH1=$2
THUMBS1=$(sliders)
sleep 0.7
set -- $(band); TEXT2=$1 HASH2=$2
[ "$TEXT1" -gt 0 ] && [ "$TEXT2" -gt 0 ] || fail "no text in the part colour in the band ($TEXT1, $TEXT2)"
[ "$HASH1" != "$HASH2" ] || fail "the lyrics did not move"
[ "$THUMBS1" != "$(sliders)" ] || fail "the thumbs did not move"

# Paused, the band keeps its picture and holds still.
playerctl -p karvo pause || fail "playerctl pause"
sleep 0.5
set -- $(band); TEXT1=$1 HASH1=$2
sleep 0.5
set -- $(band); HASH2=$2
[ "$TEXT1" -gt 0 ] || fail "the band lost its text when paused"
[ "$HASH1" = "$HASH2" ] || fail "the band moved while paused"
# Shown anew after an expose, from the window's own picture: the same.
THUMBS1=$(sliders)
xdotool windowunmap --sync "$WIN" && xdotool windowmap --sync "$WIN" || fail "xdotool could not map the window again"
sleep 0.5
set -- $(band)
[ "$2" = "$HASH1" ] || fail "the band shows another picture after an expose"
[ "$(sliders)" = "$THUMBS1" ] || fail "the thumbs show another picture after an expose"

# Stopped, and on track 3 that has no song, the band is empty rather than
# showing the last lyrics standing still.
playerctl -p karvo stop || fail "playerctl stop"
sleep 0.5
set -- $(band)
expect "part-colour pixels in the band when stopped" 0 "$1"
playerctl -p karvo play || fail "playerctl play"
waitFor 30 sh -c '[ "$(playerctl -p karvo metadata xesam:trackNumber)" = 1 ]' || fail "track 1 did not play again"
sleep 2
playerctl -p karvo next && playerctl -p karvo next || fail "playerctl next"
waitFor 30 sh -c '[ "$(playerctl -p karvo metadata xesam:trackNumber)" = 3 ]' || fail "track 3 did not play"
sleep 0.5
set -- $(band)
expect "part-colour pixels in the band of a track without lyrics" 0 "$1"

stopKarvo
echo ok
