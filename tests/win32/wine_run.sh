#!/bin/bash
# Runs a Windows program in the tests' Wine session and passes on its output
# and exit status.
#     wine_run.sh SESSION_DIRECTORY PROGRAM [ARGUMENT...]
set -uo pipefail
session="$1"
shift
source "$(dirname "$0")/wine_env.sh"
# ctest asks each test program for its cases before the session's start
# has run: on a new build the prefix is made here first.
if [ ! -d "$WINEPREFIX" ]; then
    mkdir -p "$session"
    wineboot -i </dev/null >/dev/null 2>&1
fi
# Wine's helper processes may outlive the program: they get a file, not the
# test runner's pipe.
output="$(mktemp)"
trap 'rm -f "$output"' EXIT
wine "$@" </dev/null >"$output" 2>&1
status=$?
cat "$output"
exit $status
