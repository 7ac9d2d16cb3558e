#!/bin/sh
# The real karvo on a Wayland desktop: the tab strip is a popup of the main
# window and hangs below it in a screen shot, the viewer that a new disc
# opens is a dialog of the main window, a second start (with the desktop's
# activation token) hands over to the first and ends, and the lyric band
# scrolls on a surface of its own.
# usage (inside wayland_session.sh): wayland_e2e.sh KARVO KARVO_CTL DEMO_IMAGE_TOOL STRIP_PLACE WORK_DIR
set -u
KARVO=$1 CTL=$2 DEMO=$3 PLACE=$4 WORK=$5
. "$(dirname "$0")/real_karvo_lib.sh"
rm -rf "$WORK" && mkdir -p "$WORK"
"$DEMO" "$WORK/disc" >/dev/null || fail "no demo image"
CUE="$WORK/disc/demo.cue"

# The first start, with its Wayland requests logged: a disc it has not seen opens the viewer.
WAYLAND_DEBUG=client "$KARVO" --data-dir "$WORK/data" --drive "$CUE" >"$WORK/karvo.log" 2>"$WORK/wayland.log" &
PID=$!
waitFor 100 discLoaded || fail "karvo did not report a loaded disc on the bus"
waitFor 50 grep -q 'set_parent(xdg_toplevel' "$WORK/wayland.log" || fail "no dialog window opened"
request() { sed -n "s/.*-> $1.*/\\1/p" "$WORK/wayland.log"; }
MAIN_SURFACE=$(request 'xdg_surface@\([0-9]*\)\.get_toplevel(' | head -1)
MAIN=$(request 'xdg_toplevel@\([0-9]*\)\.set_title(' | head -1)
[ -n "$MAIN" ] && [ -n "$MAIN_SURFACE" ] || fail "no main window in the Wayland log"
expect "windows of their own" 2 "$(request 'xdg_surface@[0-9]*\.\(get_toplevel\)(' | wc -l)"
expect "the viewer's parent" "$MAIN" "$(request 'xdg_toplevel@[0-9]*\.set_parent(xdg_toplevel@\([0-9]*\))' | head -1)"
expect "the tab strip's parent" "$MAIN_SURFACE" \
    "$(request 'xdg_surface@[0-9]*\.get_popup(new id xdg_popup@[0-9]*, xdg_surface@\([0-9]*\),' | head -1)"

# A second start hands over and ends; the first stays.
XDG_ACTIVATION_TOKEN=e2e-token timeout 10 "$KARVO" --data-dir "$WORK/data" >"$WORK/second.log" 2>&1
status=$?
[ $status -eq 0 ] || cat "$WORK/second.log" >&2
expect "second start's status" 0 $status
kill -0 "$PID" 2>/dev/null || fail "the first karvo ended when the second started"
stopKarvo

# startShown DATA_DIR: karvo with its Wayland requests in its log, and
# where its main window and the tab strip lie in a screen shot.
startShown() {
    export WAYLAND_DEBUG=client
    startKarvo --data-dir "$1" --drive "$CUE"
    unset WAYLAND_DEBUG
    sleep 1
    shoot screen
    set -- $("$PLACE" "$WORK/screen.png")
    [ "${1:-}" = main ] && [ "${2:-}" != none ] || fail "strip-place: $*"
    MAIN_LEFT=$2 MAIN_TOP=$3 MAIN_RIGHT=$4 MAIN_BOTTOM=$5 STRIP_LEFT=$7 STRIP_TOP=$8
}

# The disc is known now: no viewer, and the strip in sight below the main window.
startShown "$WORK/data"
expect "the strip's top (main window's bottom $MAIN_BOTTOM)" $((MAIN_BOTTOM + 1)) "$STRIP_TOP"
expect "the strip's left (main window's right $MAIN_RIGHT)" $((MAIN_RIGHT + 1 - 250)) "$STRIP_LEFT"

# The stage display asks for the full screen of its output and covers all of it.
"$CTL" stage on || fail "karvo-ctl stage on"
waitFor 50 grep -q 'xdg_toplevel@[0-9]*\.set_fullscreen(wl_output@' "$WORK/karvo.log" ||
    fail "the stage did not ask for the full screen of an output"
sleep 1
shoot stage
expect "background left beside the stage" 0 "$("$PLACE" --background "$WORK/stage.png")"
stopKarvo

# With the demo's songs, playing: the band goes on a subsurface of the main
# window's, and shows its text moving; paused, it holds still, and Qt's own
# picture of it is the same.
startShown "$WORK/disc/data"
PART_COLOUR="150 0 200"  # the default colour of the first part
BAND_ROWS=90             # the band and the buttons below it, not the sliders' marks above
band() { "$PLACE" --colour $PART_COLOUR "$WORK/$1.png" "$MAIN_LEFT" $((MAIN_BOTTOM - BAND_ROWS)) $((MAIN_RIGHT - MAIN_LEFT)) $BAND_ROWS; }
# The thumbs' strips, 37 rows below the content's top, below Qt's title bar.
sliders() { "$PLACE" --colour 0 0 0 "$WORK/$1.png" "$MAIN_LEFT" $((MAIN_TOP + 60)) $((MAIN_RIGHT - MAIN_LEFT)) 30; }
playerctl -p karvo play || fail "playerctl play"
sleep 3
shoot band1
sleep 0.7
shoot band2
grep -q 'get_subsurface(' "$WORK/karvo.log" || fail "the band did not go on a subsurface"
set -- $(band band1); TEXT1=$1 HASH1=$2
set -- $(band band2); TEXT2=$1 HASH2=$2
[ "$TEXT1" -gt 0 ] && [ "$TEXT2" -gt 0 ] || fail "no text in the part colour in the band ($TEXT1, $TEXT2)"
[ "$HASH1" != "$HASH2" ] || fail "the lyrics did not move"
[ "$(sliders band1)" != "$(sliders band2)" ] || fail "the thumbs did not move"
playerctl -p karvo pause || fail "playerctl pause"
sleep 0.5
shoot band1
sleep 0.5
shoot band2
[ "$(band band1)" = "$(band band2)" ] || fail "the band moved while paused"
# Qt's own picture of the band, once the window is repainted, is the same.
"$CTL" repaint || fail "karvo-ctl repaint"
sleep 0.5
shoot band2
[ "$(band band1)" = "$(band band2)" ] || fail "the band shows another picture when Qt paints the window"
[ "$(sliders band1)" = "$(sliders band2)" ] || fail "the thumbs show elsewhere when Qt paints the window"
stopKarvo
echo ok
