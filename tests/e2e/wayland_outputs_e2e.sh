#!/bin/sh
# The real karvo on a Wayland desktop of two outputs side by side, each
# 640x480: the stage display covers the second output when none was chosen
# and the chosen one when it is, and leaves the other output as it was.
# usage (inside wayland_session.sh with KARVO_E2E_OUTPUTS=2):
#   wayland_outputs_e2e.sh KARVO KARVO_CTL DEMO_IMAGE_TOOL STRIP_PLACE WORK_DIR
set -u
KARVO=$1 CTL=$2 DEMO=$3 PLACE=$4 WORK=$5
. "$(dirname "$0")/real_karvo_lib.sh"
rm -rf "$WORK" && mkdir -p "$WORK"
"$DEMO" "$WORK/disc" >/dev/null || fail "no demo image"
DATA=$WORK/data

# expectStageOn WHAT COVERED OTHER: the stage covers output COVERED (0 or 1), the other shows the desktop.
expectStageOn() {
    "$CTL" stage on || fail "$1: karvo-ctl stage on"
    sleep 1
    shoot "stage-$2"
    expect "$1: background on output $2" 0 "$("$PLACE" --background "$WORK/stage-$2.png" $(($2 * 640)) 0 640 480)"
    [ "$("$PLACE" --background "$WORK/stage-$2.png" $(($3 * 640)) 0 640 480)" -gt 0 ] ||
        fail "$1: output $3 is covered too"
    "$CTL" stage off || fail "$1: karvo-ctl stage off"
}

startKarvo --data-dir "$DATA" --drive "$WORK/disc/demo.cue"
expectStageOn "nothing chosen" 1 0
# Qt names outputs that give no name of their own by their order.
chooseScreen "$DATA" screen0
expectStageOn "the first output chosen" 0 1
stopKarvo
echo ok
