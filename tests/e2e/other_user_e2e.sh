#!/bin/sh
# The real karvo on a bus that other users may reach: a program of another
# user is refused by the player interface and by MPRIS alike (methods and
# property writes), with the same error, and changes nothing; the user's own
# programs still drive it. Needs root to run the other user's calls; skips
# (status 77) otherwise.
# usage (inside run_session.sh): other_user_e2e.sh KARVO KARVO_CTL DEMO_IMAGE_TOOL WORK_DIR
set -u
KARVO=$1 CTL=$2 DEMO=$3 WORK=$4
. "$(dirname "$0")/real_karvo_lib.sh"
rm -rf "$WORK" && mkdir -p "$WORK" && chmod 755 "$WORK"
OTHER=65534
if ! setpriv --reuid=$OTHER --regid=$OTHER --clear-groups true 2>/dev/null; then
    echo "skipped: cannot run a program as user $OTHER (setpriv needs root)"
    exit 77
fi

# A bus that lets every user connect; the session bus lets in its own user only.
cat >"$WORK/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:path=$WORK/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*"/>
    <allow own="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$WORK/bus.conf" --nofork --print-address=1 >"$WORK/bus.address" 2>"$WORK/bus.log" &
BUS=$!
waitFor 50 test -S "$WORK/bus" || fail "the shared bus did not start: $(cat "$WORK/bus.log")"
chmod 777 "$WORK/bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/bus"
trap 'kill $BUS 2>/dev/null' EXIT

"$DEMO" "$WORK/disc" >/dev/null || fail "no demo image"
startKarvo --data-dir "$WORK/disc/data" --drive "$WORK/disc/demo.cue"
playerctl -p karvo play || fail "playerctl play"
waitFor 30 sh -c '[ "$(playerctl -p karvo status)" = Playing ]' || fail "the player did not play"

# other DESTINATION PATH METHOD ARGS...: the call as the other user; its error name.
other() {
    dest=$1 path=$2; shift 2
    setpriv --reuid=$OTHER --regid=$OTHER --clear-groups \
        dbus-send --session --print-reply --dest="$dest" "$path" "$@" 2>&1 >/dev/null | sed -n 's/^Error \([^:]*\):.*/\1/p'
}
denied=org.freedesktop.DBus.Error.AccessDenied
mpris=org.mpris.MediaPlayer2
props=org.freedesktop.DBus.Properties
for call in "$mpris.Player.Pause" "$mpris.Player.PlayPause" "$mpris.Player.Stop" "$mpris.Player.Next" \
            "$mpris.Player.Seek int64:5000000" "$mpris.Quit" "$mpris.Raise" \
            "$props.Set string:$mpris.Player string:LoopStatus variant:string:Playlist" \
            "$props.Set string:$mpris.Player string:Shuffle variant:boolean:true" \
            "$props.Set string:$mpris.Player string:Volume variant:double:0.1"; do
    # shellcheck disable=SC2086
    expect "MPRIS $call from another user" $denied "$(other $mpris.karvo /org/mpris/MediaPlayer2 $call)"
done
expect "TrackCount from another user" $denied \
    "$(other io.github.karvocd.Karvo /Player io.github.karvocd.Karvo.Player.TrackCount)"

sleep 0.5
kill -0 "$PID" 2>/dev/null || fail "a refused Quit ended the player"
expect "status after refused calls" Playing "$(playerctl -p karvo status)"
expect "loop status after a refused write" None "$(playerctl -p karvo loop)"
expect "shuffle after a refused write" Off "$(playerctl -p karvo shuffle)"
expect "track after a refused Next" 1 "$(playerctl -p karvo metadata xesam:trackNumber)"

# The user's own programs still drive it, properties included.
playerctl -p karvo loop Playlist || fail "playerctl loop"
expect "loop status set by the user" Playlist "$(playerctl -p karvo loop)"
playerctl -p karvo shuffle On || fail "playerctl shuffle"
expect "shuffle set by the user" On "$(playerctl -p karvo shuffle)"
playerctl -p karvo pause || fail "playerctl pause"
waitFor 30 sh -c '[ "$(playerctl -p karvo status)" = Paused ]' || fail "the user's own Pause was not taken"
out=$(dbus-send --session --print-reply --dest=$mpris.karvo /org/mpris/MediaPlayer2 \
          $props.Set string:$mpris.Player string:PlaybackStatus variant:string:Playing 2>&1)
case $out in *PropertyReadOnly*) ;; *) fail "a read-only property was set: $out" ;; esac
stopKarvo
echo ok
