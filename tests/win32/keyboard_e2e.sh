#!/bin/bash
# Unpacks the Windows package and drives its Tamsel.exe by keyboard in the
# tests' Wine session, with a fake pdftk.exe beside it: types the two names
# and presses Enter, then checks the form data the fake pdftk.exe
# received, its command line, the removal of tempFDF.fdf, the opening of
# output.pdf and the end of the process; a second run ends with Escape and
# must write nothing. Keeps a screenshot of the filled-in dialog.
#     keyboard_e2e.sh SESSION_DIRECTORY PACKAGE_ZIP FAKE_PDFTK_EXE SCREENSHOT_DIRECTORY
set -euo pipefail
session="$1" package="$2" fake_pdftk="$3" screenshots="$4"
source "$(dirname "$0")/wine_env.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/tamsel_keyboard.sh"
mkdir -p "$screenshots"
python3 -m zipfile -e "$package" "$work"
[ "$(cd "$work" && ls -A | tr '\n' ' ')" = "LISEZMOI.txt Tamsel.exe TamselListe.exe diplome.pdf exemple-classe.csv guide.html tamsel-liste.exe tamsel-modele.exe " ] ||
    fail "the package holds: $(cd "$work" && ls -A | tr '\n' ' ')"
grep -q 'pdftk.exe' "$work/LISEZMOI.txt" || fail "the note does not say where pdftk.exe goes"
cp "$fake_pdftk" "$work/pdftk.exe"
echo certificate > "$work/behaviour.txt"

run_with_keys generate_dupont_marie tamsel-dialog-windows.png

[ -f "$work/received.fdf" ] || fail "the form filler was not run"
expected="$(printf '<< /T(TextBox) /V(Dupont Marie)>>\r')"
line8="$(sed -n 8p "$work/received.fdf")"
[ "$line8" = "$expected" ] || fail "line 8 of the form data is '$line8'"
[ "$(sed -n 1p "$work/started.txt")" = "command pdftk.exe diplome.pdf fill_form tempFDF.fdf output output.pdf" ] ||
    fail "the form filler was started as: $(sed -n 1p "$work/started.txt")"
[ ! -e "$work/tempFDF.fdf" ] || fail "tempFDF.fdf was left behind"
for _ in $(seq 200); do [ -f "$work/viewer.log" ] && break; sleep 0.05; done
grep -q 'output.pdf' "$work/viewer.log" 2>/dev/null || fail "output.pdf was not opened"

rm -f "$work/received.fdf" "$work/started.txt" "$work/output.pdf" "$work/viewer.log" "$work/.tamsel.lock"
escape() { xdotool type --delay 40 'Martin'; xdotool key Escape; }
run_with_keys escape
leftover="$(cd "$work" && ls -A | grep -vx -e Tamsel.exe -e TamselListe.exe -e tamsel-liste.exe -e tamsel-modele.exe -e pdftk.exe -e behaviour.txt -e diplome.pdf -e LISEZMOI.txt -e guide.html -e exemple-classe.csv || true)"
[ -z "$leftover" ] || fail "Escape left files: $leftover"
echo "Windows keyboard run passed"
