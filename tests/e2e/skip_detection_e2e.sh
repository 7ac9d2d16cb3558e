#!/bin/sh
# The real karvo on a scratched demo disc with the default skip settings
# (Auto after 15 forward skips or more than 5 circular ones): playing track 1
# skips again and again, the player marks the track deleted and goes on to
# track 2, and the cleared Play flag of track 1 is in the database after
# SIGTERM. One run per kind of scratch.
# usage (inside run_session.sh): skip_detection_e2e.sh KARVO KARVO_CTL KARVO_DB DEMO_IMAGE_TOOL WORK_DIR
set -u
KARVO=$1 CTL=$2 DB=$3 DEMO=$4 WORK=$5
. "$(dirname "$0")/real_karvo_lib.sh"

# Fifteen jumps of 600 ms, one a second of track time from 1 s on: the
# position runs ahead of the clock well past the 200 ms a skip needs.
FORWARD=""
for s in $(seq 1 15); do FORWARD="$FORWARD --scratch 1:$s:forward:600"; done
# Six falls of half a second at 2 s into the track.
CIRCULAR="--scratch 1:2:circular:500:6"

for kind in forward circular; do
    rm -rf "$WORK" && mkdir -p "$WORK"
    "$DEMO" "$WORK/disc" >/dev/null || fail "no demo image"
    DATA="$WORK/disc/data"
    KEY=$("$DB" --data-dir "$DATA" list --json | sed -n 's/^{"discs":\[{"key":"\([^"]*\)".*/\1/p')
    [ -n "$KEY" ] || fail "the demo database holds no disc"
    "$DB" --data-dir "$DATA" show "$KEY" --json | grep -q '"number":1,[^}]*"play":true' ||
        fail "track 1 is not selected before the run"
    [ $kind = forward ] && SCRATCHES=$FORWARD || SCRATCHES=$CIRCULAR
    startKarvo --data-dir "$DATA" --drive "$WORK/disc/demo.cue" $SCRATCHES
    playerctl -p karvo play || fail "playerctl play"
    waitFor 30 sh -c '[ "$(playerctl -p karvo metadata xesam:trackNumber)" = 1 ]' || fail "$kind: track 1 did not play"
    waitFor 150 sh -c '[ "$(playerctl -p karvo metadata xesam:trackNumber)" = 2 ]' ||
        fail "$kind: the player stayed on track $(playerctl -p karvo metadata xesam:trackNumber)"
    expect "$kind: status after the skipping track" Playing "$(playerctl -p karvo status)"
    stopKarvo
    SHOWN=$("$DB" --data-dir "$DATA" show "$KEY" --json) || fail "karvo-db show $KEY"
    echo "$SHOWN" | grep -q '"number":1,[^}]*"play":false' || fail "$kind: track 1 is still selected: $SHOWN"
    echo "$SHOWN" | grep -q '"number":2,[^}]*"play":true' || fail "$kind: track 2 lost its selection: $SHOWN"
done
echo ok
