#!/usr/bin/env bash
# Runs a command beside a sound server of its own: a pulseaudio daemon with a
# null sink in a private runtime folder, which the command reaches through
# PULSE_SERVER. The daemon is killed at the end.
# usage: with_pulse.sh COMMAND [ARGS...]
set -euo pipefail
home=$(mktemp -d "${TMPDIR:-/tmp}/karvo-pulse.XXXXXX")
chmod 700 "$home"
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
mkdir -m 700 "$home/runtime"
# The server exits by itself if this script dies without killing it.
HOME=$home XDG_RUNTIME_DIR=$home/runtime PULSE_RUNTIME_PATH=$home/runtime/pulse \
    pulseaudio -n --daemonize=no --exit-idle-time=30 --use-pid-file=no \
    --log-target=file:"$home/pulse.log" \
    -L "module-null-sink sink_name=karvo_test rate=44100" \
    -L "module-native-protocol-unix socket=$home/runtime/native auth-anonymous=1" &
pid=$!
for _ in $(seq 100); do
    [ -S "$home/runtime/native" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -S "$home/runtime/native" ]; then
    echo "with_pulse: the sound server did not start" >&2
    cat "$home/pulse.log" >&2 || true
    exit 1
fi
export PULSE_SERVER=unix:$home/runtime/native
status=0
"$@" || status=$?
exit $status
