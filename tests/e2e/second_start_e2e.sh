#!/bin/sh
# The real karvo with the demo image, asked by karvo-ctl and playerctl as
# other programs would: a second start hands over and ends, the disc
# queries answer, a program is followed, errors come back as errors, and
# the virtual tray opens, closes and takes a new image.
# usage (inside run_session.sh): second_start_e2e.sh KARVO KARVO_CTL DEMO_IMAGE_TOOL WORK_DIR
set -u
KARVO=$1 CTL=$2 DEMO=$3 WORK=$4
. "$(dirname "$0")/real_karvo_lib.sh"
rm -rf "$WORK" && mkdir -p "$WORK"
"$DEMO" "$WORK/disc" >/dev/null || fail "no demo image"
CUE="$WORK/disc/demo.cue"
startKarvo --data-dir "$WORK/disc/data" --drive "$CUE"

# A second start on the same bus hands over at once and leaves the first running.
timeout 10 "$KARVO" --data-dir "$WORK/disc/data" >"$WORK/second.log" 2>&1
expect "second start's status" 0 $?
kill -0 "$PID" 2>/dev/null || fail "the first karvo ended when the second started"
for name in io.github.karvocd.Karvo org.mpris.MediaPlayer2.karvo; do
    owner=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
                org.freedesktop.DBus.GetConnectionUnixProcessID string:$name | sed -n 's/^ *uint32 //p')
    expect "process owning $name" "$PID" "$owner"
done

# The disc as the demo maker wrote it.
expect track-count 4 "$("$CTL" track-count)"
expect disc-loaded 1 "$("$CTL" disc-loaded)"
expect "track-name 1" "Walking Song" "$("$CTL" track-name 1)"
expect "track-length 1" 34 "$("$CTL" track-length 1)"

# Errors are errors: a message on standard error and status 1.
for bad in "track-name 0" "track-name 5" "track-length 99" "no-such-command"; do
    out=$("$CTL" $bad 2>"$WORK/err"); status=$?
    [ $status -eq 1 ] && [ -z "$out" ] && [ -s "$WORK/err" ] ||
        fail "karvo-ctl $bad: status $status, output \"$out\", error \"$(cat "$WORK/err")\""
done

# A program of tracks 3 then 2: once it is used, NEXT from track 3 plays track 2.
"$CTL" set-program 0302 || fail "set-program"
expect program 0302 "$("$CTL" program)"
"$CTL" use-program || fail "use-program"
playerctl -p karvo play || fail "playerctl play"
waitFor 30 sh -c '[ "$(playerctl -p karvo metadata xesam:trackNumber)" = 3 ]' ||
    fail "programmed play did not start on track 3 (on $(playerctl -p karvo metadata xesam:trackNumber))"
playerctl -p karvo next || fail "playerctl next"
waitFor 30 sh -c '[ "$(playerctl -p karvo metadata xesam:trackNumber)" = 2 ]' ||
    fail "NEXT did not follow the program (on $(playerctl -p karvo metadata xesam:trackNumber))"

# The virtual tray: open, closed, and a new image loaded.
"$CTL" open-drawer || fail "open-drawer"
waitFor 30 sh -c "[ \"\$('$CTL' disc-loaded)\" = 0 ]" || fail "the disc stayed loaded with the tray open"
expect "track-count with the tray open" 0 "$("$CTL" track-count)"
"$CTL" close-drawer || fail "close-drawer"
waitFor 50 sh -c "[ \"\$('$CTL' disc-loaded)\" = 1 ]" || fail "the disc did not come back when the tray closed"
"$DEMO" "$WORK/other" >/dev/null || fail "no second image"
# The tray opened first, so that the wait below sees the new disc, not the old one.
"$CTL" open-drawer || fail "open-drawer before load"
waitFor 30 sh -c "[ \"\$('$CTL' disc-loaded)\" = 0 ]" || fail "the disc stayed loaded with the tray open"
"$CTL" load "$WORK/other/demo.cue" || fail "load"
waitFor 50 sh -c "[ \"\$('$CTL' disc-loaded)\" = 1 ]" || fail "the loaded image was not read"
expect "track-count after load" 4 "$("$CTL" track-count)"
# A failed load changes nothing: the disc stays in the tray and goes on playing.
sleep 1.5  # a new image reads NotReady for a second, like a drive spinning up
waitFor 50 discLoaded || fail "the loaded image did not settle"
playerctl -p karvo play || fail "playerctl play"
waitFor 30 sh -c '[ "$(playerctl -p karvo status)" = Playing ]' || fail "the loaded image did not play"
out=$("$CTL" load "$WORK/missing.cue" 2>"$WORK/err"); status=$?
[ $status -eq 1 ] && [ -s "$WORK/err" ] || fail "load of a missing image: status $status"
kill -0 "$PID" 2>/dev/null || fail "karvo ended on a missing image"
sleep 1
expect "disc-loaded after a failed load" 1 "$("$CTL" disc-loaded)"
expect "track-count after a failed load" 4 "$("$CTL" track-count)"
expect "status after a failed load" Playing "$(playerctl -p karvo status)"

# A second start from a working folder that is gone hands over what it was given instead of aborting.
mkdir -p "$WORK/gone" && (cd "$WORK/gone" && rmdir "$WORK/gone" && timeout 10 "$KARVO" --data-dir "$WORK/disc/data" demo.cue \
    >"$WORK/gone.log" 2>&1); status=$?
[ $status -le 2 ] || fail "a start from a removed folder ended with status $status: $(cat "$WORK/gone.log")"
kill -0 "$PID" 2>/dev/null || fail "karvo ended on an image named from a removed folder"

stopKarvo
echo ok
