#!/bin/sh
# The real karvo with the demo disc ripped as people keep discs: opened with
# --drive as one FLAC file behind a cue sheet, named from its CD-Text and
# played; then replaced through the virtual tray's load by a rip of one WAV
# file per track; and a rip of the wrong sample rate refused with its reason
# while the program runs on.
# usage (inside run_session.sh): rip_images_e2e.sh KARVO KARVO_CTL KARVO_DISC DEMO_IMAGE_TOOL WORK_DIR
set -u
KARVO=$1 CTL=$2 DISC=$3 DEMO=$4 WORK=$5
. "$(dirname "$0")/real_karvo_lib.sh"
rm -rf "$WORK" && mkdir -p "$WORK/flac rip" "$WORK/tracks" "$WORK/rate"
"$DEMO" "$WORK/disc" >/dev/null || fail "no demo image"
TRACKS=$(grep -v '^FILE' "$WORK/disc/demo.cue" | sed 's/^  TRACK 01 AUDIO$/&\n    TITLE "Opening Song"/')

# One FLAC file, named as rippers name it.
FLAC="$WORK/flac rip/Demo – Live (2001).flac"
sox -t raw -r 44100 -e signed -b 16 -c 2 -L "$WORK/disc/demo.bin" "$FLAC" || fail "sox made no FLAC"
printf 'PERFORMER "Demo Band"\nTITLE "Demo (2001)"\nFILE "Demo – Live (2001).flac" WAVE\n%s\n' "$TRACKS" \
    >"$WORK/flac rip/Demo (2001).cue"
startKarvo --data-dir "$WORK/data" --drive "$WORK/flac rip/Demo (2001).cue"
expect track-count 4 "$("$CTL" track-count)"
expect "track-length 1" 34 "$("$CTL" track-length 1)"
expect "track-name 1, from the sheet's CD-Text" "Opening Song" "$("$CTL" track-name 1)"
playerctl -p karvo play || fail "playerctl play"
waitFor 50 sh -c '[ "$(playerctl -p karvo position | cut -d. -f1)" -ge 2 ]' ||
    fail "the FLAC rip did not play (at $(playerctl -p karvo position))"

# One WAV file per track, extracted from the FLAC rip.
cue="$WORK/tracks/tracks.cue"
: >"$cue"
for t in 1 2 3 4; do
    "$DISC" extract --track $t --wav "$WORK/tracks/0$t.wav" --drive "$WORK/flac rip/Demo (2001).cue" ||
        fail "extract of track $t"
    printf 'FILE "0%s.wav" WAVE\n  TRACK 0%s AUDIO\n    INDEX 01 00:00:00\n' $t $t >>"$cue"
done
# The tray opened first, so that the wait below sees the new disc, not the old one.
"$CTL" open-drawer || fail "open-drawer"
waitFor 30 sh -c "[ \"\$('$CTL' disc-loaded)\" = 0 ]" || fail "the disc stayed loaded with the tray open"
"$CTL" load "$cue" || fail "load of the per-track rip"
waitFor 50 discLoaded || fail "the per-track rip was not read"
expect "track-count of the per-track rip" 4 "$("$CTL" track-count)"
for t in 1 2 3 4; do
    expect "track-length $t of the per-track rip" "$("$DISC" info --drive "$WORK/disc/demo.cue" | sed -n "s/^track  $t .* \([0-9]*\) s$/\1/p")" \
        "$("$CTL" track-length $t)"
done

# A rip at 48 kHz is refused with its reason, and the player runs on.
sox "$WORK/tracks/01.wav" -r 48000 "$WORK/rate/01.wav" || fail "sox made no 48 kHz file"
printf 'FILE "01.wav" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n' >"$WORK/rate/rate.cue"
out=$("$CTL" load "$WORK/rate/rate.cue" 2>"$WORK/err"); status=$?
[ $status -eq 1 ] && grep -q "48000 Hz" "$WORK/err" ||
    fail "load of a 48 kHz rip: status $status, \"$(cat "$WORK/err")\""
kill -0 "$PID" 2>/dev/null || fail "karvo ended on a refused rip"

stopKarvo
echo ok
