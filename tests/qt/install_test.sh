#!/bin/bash
# Installs the build into a scratch prefix, checks what lands where, then
# starts Tamsel and its list window as the desktop entries do, for a user
# with no documents folder yet and no display.
#     install_test.sh BUILD_DIRECTORY
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/Tamsel bin/TamselListe bin/tamsel-liste bin/tamsel-modele bin/pdftk.exe bin/tamsel-start share/tamsel/diplome.pdf \
            share/applications/tamsel.desktop share/applications/tamsel-liste.desktop \
            share/icons/hicolor/16x16/apps/tamsel.png share/icons/hicolor/32x32/apps/tamsel.png \
            share/icons/hicolor/48x48/apps/tamsel.png; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
grep -qx 'Exec=tamsel-start' "$prefix/share/applications/tamsel.desktop" || fail "desktop entry"
grep -qx 'Comment\[fr\]=Remplir un diplôme PDF avec un nom et un prénom' \
    "$prefix/share/applications/tamsel.desktop" || fail "French comment"
grep -qx 'Exec=tamsel-start TamselListe %f' "$prefix/share/applications/tamsel-liste.desktop" ||
    fail "list window's desktop entry"

mkdir "$scratch/home"
status=0
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= \
    "$prefix/bin/tamsel-start" 2> "$scratch/err" || status=$?
cmp -s "$prefix/share/tamsel/diplome.pdf" "$scratch/home/Documents/Tamsel/diplome.pdf" ||
    fail "the template was not copied into the user's folder"
[ "$status" -eq 1 ] || fail "without a display Tamsel ended with $status"
[ "$(wc -l < "$scratch/err")" -eq 1 ] && grep -q 'affichage graphique' "$scratch/err" ||
    fail "without a display Tamsel said: $(cat "$scratch/err")"
# The list window starts the same way, in the same folder.
status=0
HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= \
    "$prefix/bin/tamsel-start" TamselListe classe.csv 2> "$scratch/err" || status=$?
[ "$status" -eq 1 ] || fail "without a display TamselListe ended with $status"
[ "$(wc -l < "$scratch/err")" -eq 1 ] && grep -q 'xvfb-run .*/TamselListe' "$scratch/err" ||
    fail "without a display TamselListe said: $(cat "$scratch/err")"
echo "install layout passed"
