# What the keyboard runs of the Windows Tamsel.exe share. Sourced after
# wine_env.sh, with the scratch folder that holds Tamsel.exe in $work.

# A failure keeps a screenshot of the whole display as it first was, when
# the test keeps screenshots in $screenshots.
failure_screenshot_taken=""
keep_failure_screenshot() {
    [ -z "$failure_screenshot_taken" ] && [ -n "${screenshots:-}" ] || return 0
    failure_screenshot_taken=yes
    import -window root "$screenshots/failure-$(basename "$0" .sh).png" 2>/dev/null || true
}
fail() {
    keep_failure_screenshot
    echo "FAIL: $*" >&2
    exit 1
}

# The dialog's title, "Génération automatique de PDF", matched by its ASCII
# part: xdotool reads window names through the locale, which may be plain C.
dialog_title='automatique de PDF$'

# The visible windows whose name matches, one a line. xdotool gives up when
# a window goes away while it looks, as Tamsel's windows do when it ends, so
# it looks again.
visible_windows() {
    local output
    for _ in $(seq 20); do
        output="$(xdotool search --onlyvisible --name "$1" 2>&1)" || true
        case "$output" in
        *"X Error"*) sleep 0.05 ;;
        *) [ -z "$output" ] || printf '%s\n' "$output"; return 0 ;;
        esac
    done
    return 1
}

# The first visible window whose name matches, waited for up to 30 seconds.
wait_for_window() {
    local id
    for _ in $(seq 300); do
        id="$(visible_windows "$1" | head -1)" || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Gives a window the keyboard, waiting for it to take it. Wine sends keys to
# the window it holds active, which the X focus alone does not change when
# another program's window was active last: a click on the title bar makes
# it so, as it would for a user.
focus_window() {
    for _ in $(seq 50); do
        xdotool windowfocus "$1" 2>/dev/null && xdotool mousemove --window "$1" 100 8 click 1 2>/dev/null &&
            [ "$(xdotool getwindowfocus)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Types Dupont and Marie into the dialog and presses Enter, keeping a
# screenshot of the filled-in dialog under the name given.
#     generate_dupont_marie SCREENSHOT_NAME WINDOW
generate_dupont_marie() {
    # The focus starts on "Générer le PDF": Tab, Tab reaches the family name.
    xdotool key --delay 40 Tab Tab
    xdotool type --delay 40 'Dupont'
    xdotool key --delay 40 Tab
    xdotool type --delay 40 'Marie'
    sleep 0.3
    import -window "$2" "$screenshots/$1" || fail "no screenshot"
    xdotool key Return
}

# Starts Tamsel in the scratch folder; a test may start it otherwise by
# defining start_tamsel again.
start_tamsel() {
    # Arguments change nothing.
    cd "$work" && exec wine Tamsel.exe /help --nom=Autre
}

# Starts Tamsel, waits for its dialog, runs the command given with the
# dialog's window as its last argument, then waits for the end of the
# process.
run_with_keys() {
    (start_tamsel </dev/null >/dev/null 2>&1) &
    local pid=$!
    local window
    window="$(wait_for_window "$dialog_title")" || fail "the dialog did not appear"
    focus_window "$window" || fail "the dialog did not take the focus"
    sleep 0.3
    "$@" "$window"
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && { keep_failure_screenshot; kill "$pid"; fail "Tamsel did not end"; }
    wait "$pid" || fail "Tamsel ended with status $?"
    [ -z "$(visible_windows "$dialog_title")" ] || fail "the dialog stayed open"
}
