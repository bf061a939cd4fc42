#!/bin/bash
# Installs the build into a scratch prefix, checks what lands where, then
# runs the installed tamsel-liste with the real pdftk, found beside the
# program only, and starts Tamsel and its list window as the desktop entries
# do, for a user with no documents folder yet and no display.
#     install_test.sh BUILD_DIRECTORY
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/installed_program.sh"

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/Tamsel bin/TamselListe bin/tamsel-liste bin/tamsel-modele bin/tamsel-start lib/tamsel/Tamsel \
            lib/tamsel/TamselListe lib/tamsel/tamsel-liste lib/tamsel/tamsel-modele lib/tamsel/pdftk.exe \
            share/tamsel/diplome.pdf share/tamsel/exemple-classe.csv share/doc/tamsel/guide.html \
            share/applications/tamsel.desktop share/applications/tamsel-liste.desktop \
            share/icons/hicolor/16x16/apps/tamsel.png share/icons/hicolor/32x32/apps/tamsel.png \
            share/icons/hicolor/48x48/apps/tamsel.png share/doc/tamsel/copyright; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ ! -e "$prefix/bin/pdftk.exe" ] || fail "pdftk.exe is on the search path of every program"
grep -qx 'Comment\[fr\]=Remplir un diplôme PDF avec un nom et un prénom' \
    "$prefix/share/applications/tamsel.desktop" || fail "French comment"
# The list window is offered for the lists it reads, not for every text file.
grep -qx 'MimeType=text/csv;text/tab-separated-values;application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;application/vnd.oasis.opendocument.spreadsheet;' \
    "$prefix/share/applications/tamsel-liste.desktop" || fail "the list window's types of files"

search_path="$prefix/bin:/usr/bin:/bin"
check_list_program "$prefix/bin/tamsel-liste" "$search_path" "$prefix/share/tamsel/diplome.pdf"
check_desktop_start "$prefix/share/applications/tamsel.desktop" Tamsel "$search_path" \
    "$prefix/share/tamsel/diplome.pdf"
check_desktop_start "$prefix/share/applications/tamsel-liste.desktop" TamselListe "$search_path" \
    "$prefix/share/tamsel/diplome.pdf" classe.csv
echo "install layout passed"
