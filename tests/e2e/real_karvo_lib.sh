# Sourced by the end-to-end scripts that drive the real karvo inside
# run_session.sh. Needs KARVO, CTL and WORK set; starts the program with
# startKarvo ARGS..., leaves its process id in PID and its output in
# $WORK/karvo.log.
PID=""
fail() {
    echo "FAIL: $*"
    [ -f "$WORK/karvo.log" ] && cat "$WORK/karvo.log"
    [ -n "$PID" ] && kill "$PID" 2>/dev/null
    exit 1
}

# Polls COMMAND... every 0.1 s until it succeeds, for at most TENTHS tenths of a second.
waitFor() {
    tenths=$1; shift
    i=0
    until "$@" >/dev/null 2>&1; do
        i=$((i + 1)); [ $i -lt "$tenths" ] || return 1
        sleep 0.1
    done
}

# The player is up once it answers on the bus and has read the disc.
startKarvo() {
    "$KARVO" "$@" >"$WORK/karvo.log" 2>&1 &
    PID=$!
    waitFor 100 discLoaded || fail "karvo did not report a loaded disc on the bus"
    waitFor 50 playerctl -p karvo status || fail "karvo did not show up as an MPRIS player"
}

discLoaded() { [ "$("$CTL" disc-loaded 2>/dev/null)" = 1 ]; }

# expect WHAT EXPECTED ACTUAL
expect() {
    [ "$2" = "$3" ] || fail "$1: expected \"$2\", got \"$3\""
}

# Ends the program as a session would and checks that it ended well.
stopKarvo() {
    kill -TERM "$PID"
    status=0
    wait "$PID" || status=$?
    PID=""
    [ $status -eq 0 ] || fail "karvo ended with status $status"
}

# The stage display's screen, by its name, in WIN.INI's [Karvo CD] section of data folder $1.
chooseScreen() {
    ini=$1/WIN.INI
    touch "$ini"
    sed -i '/^Stage Screen=/d' "$ini"
    if grep -q '^\[Karvo CD\]' "$ini"; then
        sed -i "s/^\[Karvo CD\]\$/[Karvo CD]\nStage Screen=$2/" "$ini"
    else
        printf '[Karvo CD]\nStage Screen=%s\n' "$2" >>"$ini"
    fi
}

# Under wayland_session.sh: the whole screen as weston-screenshooter sees it, saved as $WORK/$1.png.
shoot() {
    rm -f wayland-screenshot-*.png
    weston-screenshooter >/dev/null 2>&1 || fail "weston-screenshooter failed"
    shot=$(ls wayland-screenshot-*.png 2>/dev/null | head -1)
    [ -n "$shot" ] || fail "no screen shot"
    mv "$shot" "$WORK/$1.png"
}
