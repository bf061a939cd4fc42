#!/bin/bash
# The Wine session the Windows tests share: one prefix and one virtual
# display, with a fake viewer registered as the "open" and "print" commands
# of .pdf files and user folders of its own.
#     wine_session.sh start SESSION_DIRECTORY FAKE_VIEWER_EXE
#     wine_session.sh stop SESSION_DIRECTORY
set -euo pipefail
session="$2"
source "$(dirname "$0")/wine_env.sh"

stop() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -f "$session/xvfb.pid" ]; then
        kill "$(cat "$session/xvfb.pid")" 2>/dev/null || true
        rm -f "$session/xvfb.pid"
    fi
    rm -f "$session/display"
}

case "$1" in
start)
    mkdir -p "$session"
    stop  # what an interrupted run left
    log="$session/session.log"
    : > "$log"
    exec 3> "$session/display"
    # Every process started here keeps its output away from the test runner,
    # which would otherwise wait for them to end.
    setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp </dev/null >>"$log" 2>&1 &
    echo $! > "$session/xvfb.pid"
    exec 3>&-
    for _ in $(seq 100); do [ -s "$session/display" ] && break; sleep 0.1; done
    [ -s "$session/display" ] || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$session/display")"
    wineboot -i </dev/null >>"$log" 2>&1
    # Wine links the user's Documents, Desktop and the like to the Linux home
    # folder: made folders of the prefix, they keep what the programs write
    # there inside the session.
    find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -type l -exec sh -c 'rm "$1" && mkdir "$1"' sh {} \;
    viewer="$(winepath -w "$3" 2>>"$log")"
    wine reg add 'HKCR\.pdf' /ve /d TamselTest.Document /f </dev/null >>"$log" 2>&1
    wine reg add 'HKCR\TamselTest.Document\shell\open\command' /ve /d "\"$viewer\" \"%1\"" /f \
        </dev/null >>"$log" 2>&1
    # Its "print" verb too, told apart by /p as PDF readers take it, and a
    # default printer, as Windows names it for GetDefaultPrinter.
    wine reg add 'HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows' /v Device \
        /d 'Tamsel PDF,winspool,FILE:' /f </dev/null >>"$log" 2>&1
    wine reg add 'HKCR\TamselTest.Document\shell\print\command' /ve /d "\"$viewer\" /p \"%1\"" /f \
        </dev/null >>"$log" 2>&1
    # There is no window manager on the virtual display: Wine places and
    # focuses the windows itself instead of waiting for one.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >>"$log" 2>&1
    echo "Wine session ready on display $DISPLAY"
    ;;
stop)
    stop
    ;;
esac
