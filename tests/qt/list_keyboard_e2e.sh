#!/bin/bash
# Drives the real TamselListe by keyboard on the display it is given: starts
# it with a list file, pastes two rows copied as from a spreadsheet below the
# list's row, looks at the preview, names the file to print, starts the run
# with Ctrl+Enter, lets the real pdftk make the certificates beside the list
# and the file to print, opens the folder and the file to print with their
# mnemonics and closes the window with Escape. A row removed by mistake
# comes back with Ctrl+Z, and the program started again without a list
# reopens the last one.
# Screenshots go to the folder given.
#     run_on_xvfb.sh list_keyboard_e2e.sh TAMSEL_LISTE LAUNCHER_DIR TEMPLATE SCREENSHOT_DIR
set -euo pipefail
program="$1"
launcher="$2"
template="$3"
screenshots="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
shot() { import -window root "$screenshots/liste-$1.png"; }

mkdir "$work/bin" "$work/run" "$work/config" "$work/classe"
cp "$template" "$work/run/diplome.pdf"
printf 'Nom;Pr\xe9nom\r\nMartin;Paul\r\n' > "$work/classe/6e B.csv"
cat > "$work/bin/xdg-open" <<VIEWER
#!/bin/sh
echo "\$*" > "$work/viewer.log"
VIEWER
chmod +x "$work/bin/xdg-open"
unset QT_QPA_PLATFORM

(cd "$work/run" && PATH="$work/bin:$launcher:$PATH" XDG_CONFIG_HOME="$work/config" exec "$program" "$work/classe/6e B.csv") &
pid=$!
# "Tamsel — liste", matched without its dash: xdotool reads names through the locale.
window="$(timeout 20 xdotool search --sync --name '^Tamsel .* liste$' | head -1)" || fail "the window did not appear"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
sleep 0.5

# The table has the focus from the start: Ctrl+V pastes at once.
printf 'Nom\tPrénom\r\nLévy\tHélène\r\nDupont\tMarie\r\n' | xclip -selection clipboard
xdotool key ctrl+v
sleep 0.5
shot pasted
# Removed by mistake, back with Ctrl+Z: the run below makes three certificates.
xdotool key Delete
sleep 0.3
xdotool key ctrl+z
sleep 0.3

# The preview of the first row, closed with Escape.
xdotool key alt+a
preview="$(timeout 30 xdotool search --sync --name '^Aper' | head -1)" || fail "the preview did not appear"
sleep 0.5
shot preview
xdotool key Escape
for _ in $(seq 100); do xdotool search --name '^Aper' >/dev/null || break; sleep 0.05; done
xdotool search --name '^Aper' >/dev/null && fail "Escape did not close the preview $preview"
[ ! -e "$work/classe/Diplômes" ] || fail "the preview wrote beside the list"
# Without a window manager the focus does not come back by itself.
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus back"

xdotool key alt+i
xdotool type --delay 20 'Toute la classe.pdf'
xdotool key ctrl+Return

# Beside the list, by default.
folder="$work/classe/Diplômes"
print="$folder/Toute la classe.pdf"
for _ in $(seq 600); do [ -f "$print" ] && break; sleep 0.1; done
[ -f "$print" ] || { shot failed; fail "no file to print after 60 s"; }
sleep 1
shot done
for name in "Martin Paul" "Lévy Hélène" "Dupont Marie"; do
    pdftotext "$folder/$name.pdf" - | grep -q "$name" || fail "$name.pdf does not show the name"
done
pages="$(pdfinfo "$print" | sed -n 's/^Pages: *//p')"
[ "$pages" = 3 ] || fail "the file to print has $pages pages"
[ "$(ls "$folder" | wc -l)" -eq 4 ] || fail "the folder holds: $(ls "$folder")"

xdotool key alt+v
for _ in $(seq 100); do [ -f "$work/viewer.log" ] && break; sleep 0.05; done
[ "$(cat "$work/viewer.log" 2>/dev/null)" = "$folder" ] || fail "the folder was not opened"
rm "$work/viewer.log"
xdotool key alt+h
for _ in $(seq 100); do [ -f "$work/viewer.log" ] && break; sleep 0.05; done
[ "$(cat "$work/viewer.log" 2>/dev/null)" = "$print" ] || fail "the file to print was not opened"

xdotool key Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "Escape did not close the window"; }
wait "$pid" || fail "TamselListe ended with status $?"
grep -q '^Merged=true' "$work/config/Tamsel/TamselListe.conf" || fail "the choices were not kept"
grep -q '^PrintName=Toute la classe.pdf' "$work/config/Tamsel/TamselListe.conf" || fail "the print file's name was not kept"

# Started again without a list, it reopens the last: a run makes the file's
# one row, and the print file has one page.
(cd "$work/run" && PATH="$work/bin:$launcher:$PATH" XDG_CONFIG_HOME="$work/config" exec "$program") &
pid=$!
window="$(timeout 20 xdotool search --sync --name '^Tamsel .* liste$' | head -1)" || fail "the window did not appear again"
timeout 10 xdotool windowfocus --sync "$window" || fail "the window did not take the focus again"
sleep 1
shot reopened
xdotool key ctrl+Return
for _ in $(seq 600); do [ "$(pdfinfo "$print" 2>/dev/null | sed -n 's/^Pages: *//p')" = 1 ] && break; sleep 0.1; done
[ "$(pdfinfo "$print" | sed -n 's/^Pages: *//p')" = 1 ] || { shot not-reopened; fail "the last list was not reopened"; }
sleep 0.5
xdotool key Escape
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "Escape did not close the window again"; }
wait "$pid" || fail "TamselListe ended with status $?"
echo "list keyboard run passed"
