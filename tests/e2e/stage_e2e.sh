#!/bin/sh
# The real karvo on an X server of two 1920x1080 screens: the stage display
# opens full screen on the second screen when none was chosen, on the chosen
# one, and on the primary when the chosen one is gone; stopped, it shows the
# disc's names; while the duet plays
# its lyrics show across the whole width; Esc and F11 close it, and the main
# window plays on behind it.
# usage (inside run_session.sh with KARVO_E2E_SCREENS set to two screens):
#   stage_e2e.sh KARVO KARVO_CTL DEMO_IMAGE_TOOL BAND_GRAB WORK_DIR
set -u
KARVO=$1 CTL=$2 DEMO=$3 GRAB=$4 WORK=$5
. "$(dirname "$0")/real_karvo_lib.sh"
rm -rf "$WORK" && mkdir -p "$WORK"
"$DEMO" "$WORK/disc" >/dev/null || fail "no demo image"
DATA=$WORK/disc/data
startKarvo --data-dir "$DATA" --drive "$WORK/disc/demo.cue"
SCREEN0=${DISPLAY%.*}.0 SCREEN1=${DISPLAY%.*}.1

stageWindow() { xdotool search --onlyvisible --name '^Karvo CD: Stage$' 2>/dev/null | head -n 1; }
# The stage's place: "X Y W H ROOT" of its window.
stagePlace() {
    info=$(xwininfo -id "$1" -tree)
    geom=$(xwininfo -id "$1")
    echo "$(echo "$geom" | sed -n 's/.*Absolute upper-left X: *//p') $(echo "$geom" | sed -n 's/.*Absolute upper-left Y: *//p')" \
         "$(echo "$geom" | sed -n 's/.*Width: *//p') $(echo "$geom" | sed -n 's/.*Height: *//p')" \
         "$(echo "$info" | sed -n 's/.*Root window id: *\(0x[0-9a-f]*\).*/\1/p')"
}
rootOf() { xwininfo -display "$1" -root | sed -n 's/.*Window id: *\(0x[0-9a-f]*\).*/\1/p'; }
# expectStageOn WHAT ROOT: the stage is shown, full screen on that root.
expectStageOn() {
    waitFor 50 sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^Karvo CD: Stage\$')\" ]" ||
        fail "$1: no stage window"
    sleep 0.5
    STAGE=$(stageWindow)
    expect "$1: the stage's place" "0 0 1920 1080 $2" "$(stagePlace "$STAGE")"
}
expectStageOff() {
    waitFor 50 sh -c "[ -z \"\$(xdotool search --onlyvisible --name '^Karvo CD: Stage\$')\" ]" ||
        fail "$1: the stage is still shown"
}

ROOT0=$(rootOf "$SCREEN0") ROOT1=$(rootOf "$SCREEN1")
[ -n "$ROOT0" ] && [ -n "$ROOT1" ] && [ "$ROOT0" != "$ROOT1" ] || fail "the X server has no two screens"
MAIN=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | head -n 1)
[ -n "$MAIN" ] || fail "no main window"

# Nothing chosen: the second screen.
"$CTL" stage on || fail "karvo-ctl stage on"
expectStageOn "nothing chosen" "$ROOT1"
# Stopped: the title card names the disc's artist and title.
set -- $(DISPLAY=$SCREEN1 "$GRAB" 0 0 1920 1080 255 214 10)
[ "$1" -gt 0 ] || fail "no title card on the stage of a stopped disc"

# The duet's lyrics across the width of the stage, in the stage's part colours.
playerctl -p karvo play || fail "playerctl play"
playerctl -p karvo next || fail "playerctl next"
waitFor 50 sh -c '[ "$(playerctl -p karvo metadata xesam:trackNumber)" = 2 ]' || fail "track 2 did not play"
sleep 3
across=0
for _ in 1 2 3 4 5 6 7 8; do
    thirds=0
    for x in 0 640 1280; do
        odd=$(DISPLAY=$SCREEN1 "$GRAB" $x 0 640 1080 255 214 10 | cut -d' ' -f1)
        even=$(DISPLAY=$SCREEN1 "$GRAB" $x 0 640 1080 64 200 255 | cut -d' ' -f1)
        [ $((odd + even)) -gt 0 ] && thirds=$((thirds + 1))
    done
    [ $thirds -eq 3 ] && { across=1; break; }
    sleep 0.4
done
[ $across -eq 1 ] || fail "no screenshot of the stage had lyric pixels in each third of its width"
expect "the main window plays on behind the stage" Playing "$(playerctl -p karvo status)"

# Esc closes it; F11 in the main window opens it again, and closes it. Keys
# go through the keyboard (XTEST) to the focused window, as a user's do.
press() { xdotool windowfocus --sync "$1" key "$2" || fail "xdotool $2"; }
press "$STAGE" Escape
expectStageOff "after Esc"
press "$MAIN" F11
expectStageOn "F11 in the main window" "$ROOT1"
press "$STAGE" F11
expectStageOff "after F11 on the stage"

# The chosen screen, by its name; and the primary once the chosen one is gone.
chooseScreen "$DATA" screen
"$CTL" stage on || fail "karvo-ctl stage on"
expectStageOn "the primary screen chosen" "$ROOT0"
"$CTL" stage off || fail "karvo-ctl stage off"
expectStageOff "karvo-ctl stage off"
chooseScreen "$DATA" HDMI-9
"$CTL" stage || fail "karvo-ctl stage"
expectStageOn "a screen that is gone" "$ROOT0"
"$CTL" stage sideways 2>/dev/null && fail "karvo-ctl stage took a mode it does not know"
expect "playing through it all" Playing "$(playerctl -p karvo status)"

stopKarvo
echo ok
