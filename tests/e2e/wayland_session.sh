#!/usr/bin/env bash
# Runs a command under a headless Wayland compositor (weston, drawing in
# software, with its screenshot interface open) on a private session bus and
# runtime folder, so that no test reaches the user's desktop. The command
# runs in the runtime folder's "shots" folder, where weston-screenshooter
# leaves its pictures; the compositor ends with it.
# KARVO_E2E_OUTPUTS: outputs side by side, for a test that needs more than
# one; weston's headless backend has one, so the compositor then draws as
# windows of a private X server instead, which the command never sees.
# KARVO_E2E_WIDTH, KARVO_E2E_HEIGHT: the headless output's size (800x600).
set -euo pipefail
command -v weston >/dev/null || { echo "weston is missing (scripts/bootstrap installs it)" >&2; exit 1; }
runtime=$(mktemp -d "${TMPDIR:-/tmp}/karvo-wl.XXXXXX")
chmod 700 "$runtime"
wpid="" xpid=""
cleanup() {
    [ -n "$wpid" ] && kill "$wpid" 2>/dev/null && wait "$wpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$runtime"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY DISPLAY XDG_ACTIVATION_TOKEN

# A plain background and no panel, so that pictures show the windows alone.
cat >"$runtime/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff204060
panel-position=none
locking=false
animation=none
startup-animation=none
INI
outputs=${KARVO_E2E_OUTPUTS:-1}
if [ "$outputs" -gt 1 ]; then
    Xvfb -displayfd 3 -nolisten tcp -screen 0 "$((outputs * 640))x480x24" 3>"$runtime/display" 2>"$runtime/xvfb.log" &
    xpid=$!
    for _ in $(seq 100); do
        [ -s "$runtime/display" ] && break
        sleep 0.1
    done
    [ -s "$runtime/display" ] || { echo "wayland_session: the X server did not start" >&2; exit 1; }
    DISPLAY=":$(tr -d '\n' <"$runtime/display")" weston --config="$runtime/weston.ini" --backend=x11-backend.so \
        --use-pixman --debug --socket=karvo-wayland --output-count="$outputs" --width=640 --height=480 \
        >"$runtime/weston.log" 2>&1 &
else
    weston --config="$runtime/weston.ini" --backend=headless-backend.so --use-pixman --debug \
        --socket=karvo-wayland --width="${KARVO_E2E_WIDTH:-800}" --height="${KARVO_E2E_HEIGHT:-600}" \
        >"$runtime/weston.log" 2>&1 &
fi
wpid=$!
for _ in $(seq 100); do
    [ -S "$runtime/karvo-wayland" ] && break
    sleep 0.1
done
if [ ! -S "$runtime/karvo-wayland" ]; then
    echo "wayland_session: the compositor did not start" >&2
    cat "$runtime/weston.log" >&2
    exit 1
fi
export WAYLAND_DISPLAY=karvo-wayland
export QT_QPA_PLATFORM=wayland
# Under the address sanitizer: Qt's own leaks at exit are known by their
# callers, which only the slow unwinder finds past libwayland-client.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/qt_wayland.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export ASAN_OPTIONS="fast_unwind_on_malloc=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
mkdir "$runtime/shots"
cd "$runtime/shots"

status=0
dbus-run-session -- "$@" || status=$?
[ $status -eq 0 ] || sed 's/^/weston: /' "$runtime/weston.log" | tail -20
exit $status
