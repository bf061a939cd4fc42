#!/bin/bash
# Drives the real Tamsel by keyboard on the display it is given: types
# the two names and presses Enter, then checks the form data the form filler
# received, the removal of tempFDF.fdf and the opening of output.pdf; a
# second run ends with Escape and must write nothing.
#     run_on_xvfb.sh keyboard_e2e.sh PATH_TO_TAMSEL
set -euo pipefail
tamsel="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The dialog's title, "Génération automatique de PDF", matched by its ASCII
# part: xdotool reads window names through the locale, which may be plain C.
dialog_title='automatique de PDF$'

mkdir "$work/bin" "$work/run"
cat > "$work/bin/pdftk.exe" <<'TOOL'
#!/bin/sh
cp tempFDF.fdf seen.fdf
printf '%s\n' "$@" > args
printf '%%PDF-1.4' > output.pdf
TOOL
cat > "$work/bin/xdg-open" <<'VIEWER'
#!/bin/sh
echo "$*" > viewer.log
VIEWER
chmod +x "$work/bin/pdftk.exe" "$work/bin/xdg-open"

unset QT_QPA_PLATFORM
# The names typed here are plain ASCII: for a letter outside the keyboard map
# xdotool remaps a key while Tamsel runs, and Tamsel may see the new mapping
# too late and lose the letter. Accented and non-Latin typing is covered by
# the dialog's own tests.

# Starts Tamsel in the scratch folder, waits for its dialog, sends the keys.
run_with_keys() {
    # Arguments change nothing, Qt's own options included.
    (cd "$work/run" && PATH="$work/bin:$PATH" exec "$tamsel" -platform offscreen --help) &
    local pid=$!
    local window
    window="$(timeout 20 xdotool search --sync --name "$dialog_title" | head -1)" ||
        fail "the dialog did not appear"
    timeout 10 xdotool windowfocus --sync "$window" || fail "the dialog did not take the focus"
    "$@"
    for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "Tamsel did not end"; }
    wait "$pid" || fail "Tamsel ended with status $?"
}

generate() {
    # The focus starts on "Générer le PDF": Tab, Tab reaches the family name.
    xdotool key --delay 30 Tab Tab
    xdotool type --delay 30 'Dupont'
    xdotool key Tab
    xdotool type --delay 30 'Marie'
    xdotool key Return
}
run_with_keys generate

expected="$(printf '<< /T(TextBox) /V(Dupont Marie)>>\r')"
[ -f "$work/run/seen.fdf" ] || fail "the form filler was not run"
line8="$(sed -n 8p "$work/run/seen.fdf")"
[ "$line8" = "$expected" ] || fail "line 8 of the form data is '$line8'"
[ "$(tr '\n' ' ' < "$work/run/args")" = "diplome.pdf fill_form tempFDF.fdf output output.pdf " ] ||
    fail "the form filler got: $(cat "$work/run/args")"
[ ! -e "$work/run/tempFDF.fdf" ] || fail "tempFDF.fdf was left behind"
for _ in $(seq 100); do [ -f "$work/run/viewer.log" ] && break; sleep 0.05; done
[ "$(cat "$work/run/viewer.log" 2>/dev/null)" = "output.pdf" ] || fail "output.pdf was not opened"

rm -f "$work/run/"* "$work/run/.tamsel.lock"
escape() { xdotool type --delay 30 'Martin'; xdotool key Escape; }
run_with_keys escape
[ -z "$(ls -A "$work/run")" ] || fail "Escape left files: $(ls "$work/run")"
echo "keyboard run passed"
