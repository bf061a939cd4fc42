#!/bin/bash
# Installs the Debian package on this machine with apt-get, as a user would,
# runs the installed tamsel-liste with the real pdftk and starts both desktop
# entries for a user of its own, then removes the package and checks that
# every file it brought is gone. The package is removed at the end whatever
# happens. Installing needs root (or sudo without a password): without it
# the test is skipped (status 77).
#     debian_package_test.sh PACKAGE_FILE
set -euo pipefail
package="$(realpath "$1")"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then
        as_root=(sudo -n)
    else
        echo "skipped: installing a Debian package needs root, or sudo without a password"
        exit 77
    fi
fi
scratch="$(mktemp -d)"
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/installed_program.sh"

apt_get() {  # ARGUMENT... : apt-get, its output kept for a failure
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@" \
        >"$scratch/apt.txt" 2>&1 || fail "apt-get $*: $(cat "$scratch/apt.txt")"
}
installed() { dpkg-query -W -f='${Status}' tamsel 2>/dev/null | grep -q 'install ok installed'; }
remove_package() { if installed; then apt_get remove tamsel; fi; }
trap 'remove_package; rm -rf "$scratch"' EXIT
remove_package  # what a stopped run left

# Every path the package holds, and those that are already there (the
# folders it shares with others).
mapfile -t paths < <(dpkg-deb --fsys-tarfile "$package" | tar -t | sed 's|^\./|/|; s|/$||' | grep -vx '/\?')
declare -A present_before=()
for path in "${paths[@]}"; do
    if [ -e "$path" ] || [ -L "$path" ]; then present_before[$path]=yes; fi
done

apt_get install --no-install-recommends "$package"
installed || fail "tamsel is not installed"
[ "$(/usr/bin/tamsel-liste --version)" = "tamsel-liste $(dpkg-query -W -f='${Version}' tamsel)" ] ||
    fail "the package's version is not the program's: $(/usr/bin/tamsel-liste --version)"
[ -x /usr/lib/tamsel/pdftk.exe ] || fail "no pdftk.exe beside the programs"
[ "$(/usr/bin/tamsel-modele --version)" = "tamsel-modele $(dpkg-query -W -f='${Version}' tamsel)" ] ||
    fail "the package's tamsel-modele: $(/usr/bin/tamsel-modele --version)"
# The guide, made into HTML, and the example list, which the real pdftk
# makes into a print file per class.
grep -q '<title>Guide de Tamsel</title>' /usr/share/doc/tamsel/guide.html || fail "no guide in HTML"
grep -q '<table>' /usr/share/doc/tamsel/guide.html || fail "the guide's tables are not HTML tables"
mkdir -p "$scratch/viewer" "$scratch/example"
printf '#!/bin/sh\necho "$@" > "%s/viewer/opened"\n' "$scratch" > "$scratch/viewer/xdg-open"
chmod +x "$scratch/viewer/xdg-open"
PATH="$scratch/viewer:$PATH" /usr/bin/tamsel-liste --guide >/dev/null || fail "tamsel-liste --guide"
for _ in $(seq 50); do [ -s "$scratch/viewer/opened" ] && break; sleep 0.1; done
[ "$(cat "$scratch/viewer/opened" 2>/dev/null)" = /usr/lib/tamsel/../../share/doc/tamsel/guide.html ] ||
    fail "tamsel-liste --guide opened: $(cat "$scratch/viewer/opened" 2>/dev/null)"
(cd "$scratch/example" && /usr/bin/tamsel-liste -f /usr/share/tamsel/diplome.pdf -m '{Classe}.pdf' \
    /usr/share/tamsel/exemple-classe.csv >/dev/null) || fail "the example list was not made"
for class in '3e A' '3e B'; do
    [ "$(pdftk "$scratch/example/$class.pdf" dump_data | sed -n 's/^NumberOfPages: //p')" = 3 ] ||
        fail "$class.pdf of the example list"
done
search_path=/usr/bin:/bin
check_list_program /usr/bin/tamsel-liste "$search_path" /usr/share/tamsel/diplome.pdf
check_desktop_start /usr/share/applications/tamsel.desktop Tamsel "$search_path" /usr/share/tamsel/diplome.pdf
check_desktop_start /usr/share/applications/tamsel-liste.desktop TamselListe "$search_path" \
    /usr/share/tamsel/diplome.pdf "$scratch/classe.csv"

apt_get remove tamsel
installed && fail "tamsel is still installed"
for path in "${paths[@]}"; do
    [ -n "${present_before[$path]:-}" ] && continue
    if [ -e "$path" ] || [ -L "$path" ]; then fail "$path is left after the removal"; fi
done
echo "Debian package installed, used and removed"
