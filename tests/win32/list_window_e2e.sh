#!/bin/bash
# Unpacks the Windows package and drives its TamselListe.exe by keyboard in
# the tests' Wine session, with the fake pdftk.exe of tamsel-liste's tests
# beside it: the Windows-1252 list named on the command line is shown, an
# edit of a cell is dropped with Escape and another kept with Enter, two
# rows are unticked, one is added and typed in, Ctrl+Enter makes the ticked
# rows, Alt+H opens the print file; then a slow row is ticked again, run, and
# cancelled with Escape once the question is answered; Escape closes the
# window and the choices stay in the registry; started again without a list,
# it reopens the last one. The row added is removed by mistake and comes
# back with Ctrl+Z. Keeps screenshots of the window at each stage.
#     list_window_e2e.sh SESSION_DIRECTORY PACKAGE_ZIP FAKE_PDFTK_EXE SCREENSHOT_DIRECTORY
set -euo pipefail
session="$1" package="$2" fake_pdftk="$3" screenshots="$4"
source "$(dirname "$0")/wine_env.sh"
# Wine hands the program its arguments, and xdotool reads window names,
# through the locale.
export LC_ALL=C.UTF-8
work="$(mktemp -d)"
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$(dirname "$0")/tamsel_keyboard.sh"
mkdir -p "$screenshots"
python3 -m zipfile -e "$package" "$work"
[ -f "$work/TamselListe.exe" ] || fail "the package holds no TamselListe.exe"
grep -q 'TamselListe.exe' "$work/LISEZMOI.txt" || fail "the note does not tell of TamselListe.exe"
cp "$fake_pdftk" "$work/pdftk.exe"
printf 'Nom;Pr\xe9nom\r\nDupont;H\xe9l\xe8ne\r\nEchec;Paul\r\nO'"'"'Brien;Se\xe1n\r\nDurand;Zo\xe9\r\nLent;Louis\r\n' >"$work/classe.csv"
wine reg delete 'HKCU\Software\Tamsel\TamselListe' /f </dev/null >/dev/null 2>&1 || true

shot() { sleep 0.5; import -window root "$screenshots/liste-$1.png" || fail "no screenshot $1"; }

(cd "$work" && exec timeout 120 wine TamselListe.exe classe.csv </dev/null >/dev/null 2>&1) &
pid=$!
window="$(wait_for_window ' liste$')" || fail "the window did not appear"
focus_window "$window" || fail "the window did not take the focus"
shot ouverte
# The rows have the focus, the first one selected: Echec Paul is the next,
# Durand Zoé the fourth, Lent Louis the last. F2 edits the family name in its
# cell: Escape drops the edit and leaves the window open, Enter keeps it.
xdotool key --delay 80 F2
xdotool type --delay 40 'Faux'
xdotool key --delay 80 Escape
xdotool key --delay 80 Down space Down Down F2
xdotool type --delay 40 'Durant'
shot modification
xdotool key --delay 80 Return Down space
# A row of its own, its names typed in its cells; Enter goes back to the rows.
xdotool key --delay 80 Insert
xdotool type --delay 40 'Martin'
xdotool key --delay 80 Tab
xdotool type --delay 40 'Lea'
shot nouvelle-ligne
xdotool key --delay 80 Return
# Removed by mistake, back with Ctrl+Z: it is made below.
xdotool key --delay 80 Delete ctrl+z
shot remplie
xdotool key ctrl+Return
folder="$work/Diplômes"
for _ in $(seq 300); do [ -f "$folder/Diplômes à imprimer.pdf" ] && break; sleep 0.1; done
[ -f "$folder/Diplômes à imprimer.pdf" ] || fail "no print file was made"
shot finie
# With the hidden record of the certificates made and the lock file of the runs.
[ "$(cd "$folder" && ls -A | sort | tr '\n' '|')" = \
  ".tamsel-diplomes|.tamsel-liste.lock|Diplômes à imprimer.pdf|Dupont Hélène.pdf|Durant Zoé.pdf|Martin Lea.pdf|O'Brien Seán.pdf|" ] ||
    fail "the folder holds: $(cd "$folder" && ls -A | tr '\n' '|')"
[ "$(grep -a '^name=' "$folder/Diplômes à imprimer.pdf" | tr '\n' '|')" = \
  "name=Dupont H"$'\xe9'"l"$'\xe8'"ne|name=O'Brien Se"$'\xe1'"n|name=Durant Zo"$'\xe9'"|name=Martin Lea|" ] ||
    fail "the print file: $(grep -a '^name=' "$folder/Diplômes à imprimer.pdf")"
grep -qx 'flatten=yes' "$folder/Martin Lea.pdf" || fail "the certificates were not flattened"

xdotool key alt+h
for _ in $(seq 100); do [ -f "$work/viewer.log" ] && break; sleep 0.1; done
grep -q 'imprimer.pdf' "$work/viewer.log" 2>/dev/null || fail "the print file was not opened"

# The slow row alone, cancelled while its form filler runs. The viewer took
# the keyboard away.
rm -f "$work/lent.txt"
sleep 0.5
focus_window "$window" || fail "the window did not take the focus back"
xdotool key --delay 80 alt+n Up space ctrl+Return
for _ in $(seq 300); do [ -f "$work/lent.txt" ] && break; sleep 0.1; done
[ -f "$work/lent.txt" ] || fail "the slow row was not started"
shot en-cours
xdotool key Escape
sleep 0.5
shot question
# The question's default answer is no.
xdotool key --delay 80 shift+Tab Return
shot annulee
[ ! -e "$folder/Lent Louis.pdf" ] || fail "the cancelled row was made"
[ "$(cd "$folder" && ls -A | wc -l)" = 7 ] || fail "the cancelled run left: $(cd "$folder" && ls -A | tr '\n' '|')"

# The window grows with the system menu's Maximize; the rows take the room.
xdotool key --delay 200 alt+space x
shot agrandie

# Idle again: Escape closes without asking.
xdotool key Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Escape did not close the window"
wait "$pid" || fail "TamselListe ended with status $?"
pid=""
wine reg query 'HKCU\Software\Tamsel\TamselListe' /v Merged </dev/null 2>/dev/null | grep -q '0x1' ||
    fail "the choices were not kept"

# Started again without a list, it reopens the last: the preview of its
# first row goes to the viewer.
rm -f "$work/viewer.log"
(cd "$work" && exec timeout 60 wine TamselListe.exe </dev/null >/dev/null 2>&1) &
pid=$!
window="$(wait_for_window ' liste$')" || fail "the window did not appear again"
focus_window "$window" || fail "the window did not take the focus again"
shot rouverte
xdotool key alt+a
for _ in $(seq 100); do [ -f "$work/viewer.log" ] && break; sleep 0.1; done
grep -q 'apercu.*Dupont H' "$work/viewer.log" 2>/dev/null || { shot pas-rouverte; fail "the last list was not reopened"; }
sleep 0.5
focus_window "$window" || fail "the window did not take the focus back"
xdotool key Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Escape did not close the window again"
wait "$pid" || fail "TamselListe ended with status $?"
pid=""
echo "TamselListe keyboard run passed"
