# Sourced by the benchmarks that run the real program on an X server of
# their own. startPrivateX WORK: Xvfb at 1920x1080 and a private runtime
# folder in WORK; leaves the server's process id in xpid and exports DISPLAY.
startPrivateX() {
    mkdir -m 700 "$1/runtime"
    export XDG_RUNTIME_DIR=$1/runtime QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$1/display" 2>/dev/null &
    xpid=$!
    for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(tr -d '\n' <"$1/display")"
}
