#!/bin/sh
# The real karvo keeps what the user did: an edit and the play position
# survive kill -9; on a data folder that fills up, the failed save is told
# in a message box and on stderr at the end, the old file stays whole and a
# later save writes the change; a read-only data folder shows its discs and
# songs, tells once that nothing can be saved there and writes nothing.
# The last two need tmpfs mounts and are skipped, with a message, where
# mounting is not allowed.
# usage (inside run_session.sh): saves_e2e.sh KARVO KARVO_CTL KARVO_DB DEMO_IMAGE_TOOL WORK_DIR
set -u
KARVO=$1 CTL=$2 DB=$3 DEMO=$4 WORK=$5
. "$(dirname "$0")/real_karvo_lib.sh"
MOUNTS=""
unmountAll() { for m in $MOUNTS; do umount "$m" 2>/dev/null; done; }
trap unmountAll EXIT
rm -rf "$WORK" && mkdir -p "$WORK"
"$DEMO" "$WORK/disc" >/dev/null || fail "no demo image"
CUE="$WORK/disc/demo.cue"
DATA="$WORK/disc/data"
KEY=$("$DB" --data-dir "$DATA" list --json | sed -n 's/^{"discs":\[{"key":"\([^"]*\)".*/\1/p')
[ -n "$KEY" ] || fail "the demo database holds no disc"

# The stored program of the demo disc in data folder $1.
storedProgram() { "$DB" --data-dir "$1" show "$KEY" --json | sed -n 's/.*"prgList":"\([^"]*\)".*/\1/p'; }
# The message box of the program, shown with the caption "Error".
errorBox() { xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -n 1 | grep .; }
dismissBox() {
    box=$(errorBox) || fail "no message box to close"
    xdotool windowfocus --sync "$box" key --clearmodifiers Escape
    waitFor 50 sh -c '! xdotool search --onlyvisible --name "^Error\$" | grep -q .' || fail "the message box stayed"
}
killHard() {
    kill -KILL "$PID"
    wait "$PID" 2>/dev/null
    PID=""
}
trackNumber() { playerctl -p karvo metadata xesam:trackNumber 2>/dev/null; }
# Whole seconds into the playing track.
trackSeconds() { playerctl -p karvo position 2>/dev/null | sed 's/\..*//'; }

# kill -9 two and a half seconds after an edit: the edit is on disk, and so
# are the settings of this first start.
startKarvo --data-dir "$DATA" --drive "$CUE"
"$CTL" set-program 0201 || fail "set-program"
sleep 2.5
killHard
expect "program after kill -9" 0201 "$(storedProgram "$DATA")"
[ -s "$DATA/KARVO.DAT" ] || fail "the settings of a first start were not written"

# kill -9 during play, a few seconds after a change of track: the restart
# resumes in that track, at most 15 s before where play was.
startKarvo --data-dir "$DATA" --drive "$CUE"
playerctl -p karvo play || fail "playerctl play"
waitFor 30 sh -c '[ "$(playerctl -p karvo metadata xesam:trackNumber)" = 1 ]' || fail "track 1 did not play"
sleep 2
playerctl -p karvo next || fail "playerctl next"
waitFor 30 sh -c '[ "$(playerctl -p karvo metadata xesam:trackNumber)" = 2 ]' || fail "track 2 did not play"
sleep 4
at=$(trackSeconds)
killHard
startKarvo --data-dir "$DATA" --drive "$CUE"
waitFor 50 sh -c '[ "$(playerctl -p karvo status)" = Playing ]' || fail "the restart did not resume play"
expect "track resumed after kill -9" 2 "$(trackNumber)"
resumed=$(trackSeconds)
[ $((at - resumed)) -le 15 ] || fail "resumed at ${resumed} s, play was at ${at} s"
stopKarvo
echo "resumed at ${resumed} s of track 2; play was at ${at} s"

mountTmpfs() {  # FOLDER OPTIONS
    mkdir -p "$1"
    mount -t tmpfs -o "$2" tmpfs "$1" 2>/dev/null || return 1
    MOUNTS="$1 $MOUNTS"
}

# A data folder that fills up while the player runs.
FULL="$WORK/full"
if mountTmpfs "$FULL" size=2m; then
    cp -r "$DATA/." "$FULL/"
    for run in end-full space-freed; do
        startKarvo --data-dir "$FULL" --drive "$CUE"
        cp "$FULL/KARVO.CDI" "$WORK/KARVO.CDI.before"
        dd if=/dev/zero of="$FULL/filler" bs=4096 2>/dev/null
        "$CTL" set-program 0302 || fail "set-program on a full disk"
        waitFor 50 errorBox || fail "$run: the failed save was not told"
        cmp -s "$FULL/KARVO.CDI" "$WORK/KARVO.CDI.before" || fail "$run: KARVO.CDI changed on a full disk"
        dismissBox
        expect "$run: program kept in memory" 0302 "$("$CTL" program)"
        [ $run = space-freed ] && rm "$FULL/filler"
        stopKarvo
        if [ $run = end-full ]; then
            grep -q "^karvo: $FULL/KARVO.CDI: .*No space left on device" "$WORK/karvo.log" ||
                fail "the failed save at the end was not told on stderr"
            cmp -s "$FULL/KARVO.CDI" "$WORK/KARVO.CDI.before" || fail "KARVO.CDI changed at the end on a full disk"
            "$DB" --data-dir "$FULL" check >/dev/null || fail "a data file was damaged on a full disk"
            expect "program after a full disk" 0201 "$(storedProgram "$FULL")"
            rm "$FULL/filler"
        else
            expect "program once there is space" 0302 "$(storedProgram "$FULL")"
        fi
    done
else
    echo "skipped: a tmpfs cannot be mounted here, so the full-disk run did not take place"
fi

# A read-only data folder.
RO="$WORK/read-only"
if mountTmpfs "$RO" size=2m && cp -r "$DATA/." "$RO/" && mount -o remount,ro "$RO" 2>/dev/null; then
    "$KARVO" --data-dir "$RO" --drive "$CUE" >"$WORK/karvo.log" 2>&1 &
    PID=$!
    waitFor 100 errorBox || fail "the read-only folder was not told"
    dismissBox
    waitFor 100 discLoaded || fail "karvo did not read the disc from a read-only folder"
    expect "track name from a read-only folder" "Walking Song" "$("$CTL" track-name 1)"
    playerctl -p karvo play || fail "playerctl play"
    waitFor 30 sh -c '[ -n "$(playerctl -p karvo metadata xesam:asText)" ]' ||
        fail "the song of track 1 did not show from a read-only folder"
    "$CTL" set-program 0402 || fail "set-program in a read-only folder"
    sleep 2.5
    errorBox >/dev/null && fail "a save in the read-only folder was told as a failure"
    stopKarvo
    grep -q "^karvo: .*$RO" "$WORK/karvo.log" && fail "complaints about the folder at the end"
    expect "program in the read-only folder" 0201 "$(storedProgram "$RO")"
else
    echo "skipped: a read-only tmpfs cannot be mounted here, so the read-only run did not take place"
fi
echo ok
