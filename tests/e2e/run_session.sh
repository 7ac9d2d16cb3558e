#!/usr/bin/env bash
# Runs a command on a private session bus and X server, with a private
# runtime folder, so that no test reaches the user's desktop. The X server
# picks a free display itself, so tests may run in parallel.
set -euo pipefail
runtime=$(mktemp -d "${TMPDIR:-/tmp}/karvo-e2e.XXXXXX")
chmod 700 "$runtime"
xpid=""
cleanup() {
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR="$runtime"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY DISPLAY

# KARVO_E2E_SCREENS: the X screens, for a test that needs more than one.
# shellcheck disable=SC2086
Xvfb -displayfd 3 -nolisten tcp ${KARVO_E2E_SCREENS:--screen 0 1024x768x24} 3>"$runtime/display" 2>"$runtime/xvfb.log" &
xpid=$!
for _ in $(seq 100); do
    [ -s "$runtime/display" ] && break
    sleep 0.1
done
if [ ! -s "$runtime/display" ]; then
    echo "run_session: the X server did not start" >&2
    cat "$runtime/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(tr -d '\n' <"$runtime/display")"
export QT_QPA_PLATFORM=xcb

status=0
dbus-run-session -- "$@" || status=$?
exit $status
