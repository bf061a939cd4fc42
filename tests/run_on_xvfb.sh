#!/bin/bash
# Runs a command on a virtual display of its own (Xvfb), then closes the display.
#     run_on_xvfb.sh COMMAND [ARGUMENT...]
set -uo pipefail
state="$(mktemp -d)"
exec 3> "$state/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$state"' EXIT
for _ in $(seq 100); do [ -s "$state/display" ] && break; sleep 0.1; done
[ -s "$state/display" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$state/display")"
export XDG_RUNTIME_DIR="$state"
unset WAYLAND_DISPLAY
"$@"
