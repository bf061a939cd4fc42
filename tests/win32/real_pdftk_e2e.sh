#!/bin/bash
# The Windows package's Tamsel.exe with the real form filler: Debian's pdftk
# behind the bridge, installed as pdftk.exe. First the bridge alone (a
# Windows path handed over, pdftk's output, error text and status handed
# back), then a table of names pasted into the dialog, each filled into the
# certificate and read back on Linux, then a run without diplome.pdf, whose
# two message boxes must show pdftk's own error text, then Tamsel's.
# Keeps a screenshot of each filled-in dialog and of each box.
#     real_pdftk_e2e.sh SESSION_DIRECTORY PACKAGE_ZIP BRIDGE_EXE SESSION_TEXT_EXE SCREENSHOT_DIRECTORY
set -euo pipefail
session="$1" package="$2" bridge="$3" session_text="$4" screenshots="$5"
source "$(dirname "$0")/wine_env.sh"
# Wine hands a Linux program its arguments, and reads file names, in the
# locale's encoding.
export LC_ALL=C.UTF-8
# The JVM announces these options on standard error, which Tamsel would take
# for a failure: the bridge keeps them from pdftk, and the runs of pdftk on
# Linux that the bridged ones are compared with do without them.
export JAVA_TOOL_OPTIONS=-Dfile.encoding=UTF-8 _JAVA_OPTIONS=-Xss2m
linux_pdftk() { env -u JAVA_TOOL_OPTIONS -u _JAVA_OPTIONS pdftk "$@"; }
work="$(mktemp -d)"
clipboard_seen="$(mktemp)"
clipboard_pid=""
stop_clipboard() {
    if [ -n "$clipboard_pid" ]; then kill "$clipboard_pid" 2>/dev/null || true; wait "$clipboard_pid" 2>/dev/null || true; fi
    clipboard_pid=""
}
trap 'stop_clipboard; rm -rf "$work" "$clipboard_seen"' EXIT
source "$(dirname "$0")/tamsel_keyboard.sh"
mkdir -p "$screenshots"
python3 -m zipfile -e "$package" "$work"
cp "$bridge" "$work/pdftk.exe"

# The bridge alone: a Windows path to a folder whose name the shell would
# misread, and a missing file.
folder="$work/l'été \$HOME"
mkdir "$folder"
cp "$work/diplome.pdf" "$folder/"
windows_path="$(winepath -w "$folder/diplome.pdf" 2>/dev/null)"
check_bridge() {  # ARGUMENTS FOR LINUX -- ARGUMENTS FOR WINDOWS
    local linux=() windows=()
    while [ "$1" != -- ]; do linux+=("$1"); shift; done
    shift
    windows=("$@")
    local expected=0 status=0
    rm -f "$work"/expected.* "$work"/bridged.*
    (cd "$work" && linux_pdftk "${linux[@]}" </dev/null >expected.out 2>expected.err) || expected=$?
    (cd "$work" && timeout 120 wine pdftk.exe "${windows[@]}" </dev/null >bridged.out 2>bridged.err) || status=$?
    [ "$status" = "$expected" ] || fail "the bridge ended with $status, pdftk with $expected (${linux[*]}):
$(cat "$work/bridged.err")"
    cmp -s "$work/expected.out" "$work/bridged.out" || fail "the bridge's output differs from pdftk's (${linux[*]})"
    cmp -s "$work/expected.err" "$work/bridged.err" || fail "the bridge's errors differ from pdftk's (${linux[*]}):
$(cat "$work/bridged.err")"
}
check_bridge "$folder/diplome.pdf" dump_data_fields_utf8 -- "$windows_path" dump_data_fields_utf8
grep -qx 'FieldName: TextBox' "$work/bridged.out" || fail "the bridge printed no fields"
check_bridge absent.pdf dump_data_fields -- absent.pdf dump_data_fields
[ -s "$work/bridged.err" ] || fail "the bridge printed no error for a missing file"
rm -rf "$folder"

# Puts a text on the clipboard and pastes it into the focused edit control:
# xdotool's typing loses accented letters. Wine takes a moment to see a new
# clipboard owner, the more so in a session just started.
paste_text() {
    stop_clipboard
    printf '%s' "$1" | xclip -quiet -selection clipboard >/dev/null 2>&1 &
    clipboard_pid=$!
    local seen=""
    for _ in $(seq 50); do
        timeout 10 wine "$session_text" clipboard </dev/null >"$clipboard_seen" 2>/dev/null || true
        [ "$(cat "$clipboard_seen")" = "$1" ] && seen=yes && break
        sleep 0.1
    done
    [ -n "$seen" ] || fail "Wine did not see '$1' on the clipboard"
    xdotool key ctrl+v
}

generate_with() {  # FAMILY_NAME FIRST_NAME WINDOW
    # The focus starts on "Générer le PDF": Tab, Tab reaches the family name.
    xdotool key --delay 40 Tab Tab
    paste_text "$1"
    xdotool key --delay 40 Tab
    paste_text "$2"
    sleep 0.2
    import -window "$3" "$screenshots/tamsel-names-$row-windows.png" || fail "no screenshot"
    xdotool key Return
}

# Family name, first name, and whether the certificate's font prints them.
row=0
while IFS='|' read -r family first printed; do
    row=$((row + 1))
    echo "names: $family $first"
    rm -f "$work/output.pdf" "$work/viewer.log"
    run_with_keys generate_with "$family" "$first"
    [ -f "$work/output.pdf" ] || fail "no output.pdf for $family $first"
    [ ! -e "$work/tempFDF.fdf" ] || fail "tempFDF.fdf was left behind"
    value="$(linux_pdftk "$work/output.pdf" dump_data_fields_utf8 | sed -n '/^FieldName: TextBox$/,/^---/s/^FieldValue: //p')"
    [ "$value" = "$family $first" ] || fail "the name field holds '$value', not '$family $first'"
    if [ "$printed" = yes ]; then
        # The name field's area of the page.
        shown="$(pdftotext -x 96 -y 219 -W 650 -H 58 "$work/output.pdf" - | tr -d '\f' | sed -z 's/^[ \n]*//; s/[ \n]*$//')"
        [ "$shown" = "$family $first" ] || fail "the certificate prints '$shown', not '$family $first'"
    fi
    for _ in $(seq 200); do [ -f "$work/viewer.log" ] && break; sleep 0.05; done
    grep -q 'output.pdf' "$work/viewer.log" 2>/dev/null || fail "output.pdf was not opened for $family $first"
done <<'NAMES'
Lefèvre d’Ornano|Œnone Zoé|yes
Wałęsa-Żółkiewska|Łucja|yes
Martin (née Durand)|Anne-Marie|yes
Παπαδοπούλου|Ελένη|no
NAMES

# Without the form: pdftk's own error text, then Tamsel's message.
echo "without diplome.pdf"
rm -f "$work/output.pdf" "$work/viewer.log" "$work/diplome.pdf"
(cd "$work" && linux_pdftk diplome.pdf fill_form tempFDF.fdf output output.pdf </dev/null >said.txt 2>&1) || true
grep -q . "$work/said.txt" || fail "pdftk said nothing about a missing form"
# The box shows the text with its line breaks as CR LF.
sed 's/$/\r/' "$work/said.txt" > "$work/pdftk.txt"
boxes=0
# Reads the next message box into box<N>.txt, keeps a screenshot, closes it with Enter.
read_and_close_box() {
    boxes=$((boxes + 1))
    local box
    box="$(wait_for_window '^Tamsel$')" || fail "message box $boxes did not appear"
    timeout 30 wine "$session_text" box Tamsel </dev/null >"$work/box$boxes.txt" 2>&1 || fail "box $boxes: $(cat "$work/box$boxes.txt")"
    focus_window "$box" || fail "message box $boxes did not take the focus"
    import -window root "$screenshots/tamsel-box-$boxes-windows.png" || fail "no screenshot"
    xdotool key Return
    for _ in $(seq 100); do
        visible_windows '^Tamsel$' | grep -qx "$box" || return 0
        sleep 0.05
    done
    fail "message box $boxes stayed open"
}
generate_without_form() {
    xdotool key --delay 40 Tab Tab
    xdotool type --delay 40 'Dupont'
    xdotool key Return
    read_and_close_box
    read_and_close_box
}
run_with_keys generate_without_form
cmp -s "$work/pdftk.txt" "$work/box1.txt" || fail "the first box shows '$(cat "$work/box1.txt")', not pdftk's text"
[ "$(cat "$work/box2.txt")" = "Erreur lors de la génération automatique du PDF" ] ||
    fail "the second box shows '$(cat "$work/box2.txt")'"
[ ! -e "$work/output.pdf" ] || fail "output.pdf was made without a form"
[ ! -e "$work/tempFDF.fdf" ] || fail "tempFDF.fdf was left behind"
sleep 0.5
[ ! -e "$work/viewer.log" ] || fail "the viewer was started after a failure"
echo "Windows run with the real pdftk passed"
