#!/bin/bash
# The Windows installer in the tests' Wine session. Shown, without pdftk.exe
# anywhere, it says so before installing and where to get it. Run silently,
# as a school deploys it: what it puts in the program folder, in
# Documents\Tamsel and in the user's list of programs; the four Start-menu
# shortcuts, read back by the shell's reader of shortcuts; a certificate
# made by keyboard through the Tamsel shortcut, with Debian's pdftk behind
# the bridge beside the program; the command prompt's search path. Then a
# silent reinstall, and one shown over the user's own form, which stays, its
# last page saying so and starting Tamsel in Documents\Tamsel; the
# uninstaller, which leaves Documents\Tamsel alone, and a form of the
# program folder changed since the install. Before all that, the program
# folder refused where it is the work folder, silently (whatever its
# spelling) and shown. Keeps screenshots of the dialog started by the
# shortcut and of the refusal.
#     installer_e2e.sh SESSION_DIRECTORY INSTALLER_EXE SHORTCUT_EXE BRIDGE_EXE SESSION_TEXT_EXE FORM VERSION
#                      SCREENSHOT_DIRECTORY
set -euo pipefail
session="$1" installer="$2" shortcut="$3" bridge="$4" session_text="$5" form="$6" version="$7" screenshots="$8"
source "$(dirname "$0")/wine_env.sh"
# Wine hands a Linux program its arguments, and reads file names, in the
# locale's encoding.
export LC_ALL=C.UTF-8
unset JAVA_TOOL_OPTIONS _JAVA_OPTIONS
source "$(dirname "$0")/tamsel_keyboard.sh"
mkdir -p "$screenshots"

user="$(ls "$WINEPREFIX/drive_c/users" | grep -vx Public | head -1)"
profile="$WINEPREFIX/drive_c/users/$user"
programs="$profile/AppData/Local/Programs/Tamsel"
work="$profile/Documents/Tamsel"
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tamsel"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamsel'
windows_name() { winepath -w "$1" 2>/dev/null; }

scratch="$(mktemp -d)"
installer_pid=""
remove_installation() {
    rm -rf "$programs" "$work" "$menu"
    wine reg delete "$key" /f </dev/null >/dev/null 2>&1 || true
}
trap '[ -z "$installer_pid" ] || kill "$installer_pid" 2>/dev/null || true; remove_installation; rm -rf "$scratch"' EXIT
remove_installation  # what a stopped run left

listing() { (cd "$1" && ls -A | sort | tr '\n' '|'); }
install_silently() {
    local status=0
    timeout 120 wine "$installer" /S </dev/null >/dev/null 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "the installer ended with $status"
}
registry_value() {  # NAME
    wine reg query "$key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}

# The installer shown, driven by keyboard.
installer_title="Installation de Tamsel $version"
page_texts() { timeout 30 wine "$session_text" window "$installer_title" </dev/null 2>/dev/null | tr -d '\r'; }
wait_for_page() {  # TEXT: the page that shows TEXT, waited for up to 30 seconds
    local deadline=$((SECONDS + 30))
    while [ $SECONDS -lt $deadline ]; do
        page_texts | grep -Fq "$1" && return 0
        sleep 0.2
    done
    fail "the installer shows no '$1', but: $(page_texts)"
}
start_installer() {  # [FOLDER]: the folder its page offers, the program folder unless told
    (exec timeout 120 wine "$installer" </dev/null >/dev/null 2>&1) &
    installer_pid=$!
    local window
    window="$(wait_for_window "^$installer_title\$")" || fail "the installer did not appear"
    focus_window "$window" || fail "the installer did not take the focus"
    xdotool key Return  # past the welcome page, to the folder's
    wait_for_page "$(windows_name "${1:-$programs}")"
    xdotool key Return
}
wait_for_installer_end() {
    for _ in $(seq 200); do kill -0 "$installer_pid" 2>/dev/null || return 0; sleep 0.1; done
    fail "the installer did not end"
}

# Without pdftk.exe beside the program or on the search path, the installer
# says so, and where to get it; cancelled, it leaves nothing.
start_installer
wait_for_page "pdftk.exe est introuvable"
page_texts | grep -Fqx "https://www.pdflabs.com/tools/pdftk-server/" ||
    fail "the page does not say where to get pdftk: $(page_texts)"
sleep 0.3
import -window root "$screenshots/installer-pdftk-missing.png" || fail "no screenshot"
# The link is drawn in the colour of links, not greyed.
link_pixels="$(convert "$screenshots/installer-pdftk-missing.png" -fuzz 20% -fill black -opaque '#0066CC' \
    -fill white +opaque black -negate -format '%[fx:mean*w*h]' info:)"
[ "${link_pixels%.*}" -gt 50 ] || fail "the pdftk link is not in the colour of links ($link_pixels pixels)"
xdotool key Escape
sleep 0.5
xdotool key Return  # yes, leave the installation
wait_for_installer_end
[ ! -e "$programs" ] && [ ! -e "$work" ] || fail "the cancelled installer left files"

# The program folder is never the work folder, however spelled: the
# school's form there would be replaced by the shipped one, then removed with
# the program. Silent, the installer ends at once with status 2 and says why
# on its standard error; the form stays as it was.
mkdir -p "$work"
python3 - "$form" "$work/diplome.pdf" <<'EDIT'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0xFF
open(sys.argv[2], "wb").write(data)
EDIT
cp "$work/diplome.pdf" "$scratch/school.pdf"
refusal="Le dossier du programme ne peut pas être le dossier de travail de Tamsel"
check_work_folder_untouched() {  # HOW IT WAS TRIED
    cmp -s "$scratch/school.pdf" "$work/diplome.pdf" || fail "$1 changed the school's form"
    [ "$(listing "$work")" = "diplome.pdf|" ] || fail "$1 left in Documents\\Tamsel: $(listing "$work")"
    [ ! -e "$programs" ] || fail "$1 made the program folder"
    ! wine reg query "$key" </dev/null >/dev/null 2>&1 || fail "$1 put Tamsel in the list of programs"
}
while IFS= read -r spelling; do
    status=0
    timeout 120 wine "$installer" /S "/D=$spelling" </dev/null >"$scratch/said.txt" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "a silent install into '$spelling' ended with $status: $(cat "$scratch/said.txt")"
    grep -Fq "$refusal" "$scratch/said.txt" || fail "a silent install into '$spelling' said: $(cat "$scratch/said.txt")"
    check_work_folder_untouched "a silent install into '$spelling'"
done <<SPELLINGS
$(windows_name "$work")
$(windows_name "$work" | tr '[:lower:]' '[:upper:]')
$(windows_name "$work")\\
$(windows_name "$work")\\..\\Tamsel
SPELLINGS
# Shown, the folder page refuses it (here as an install by an earlier
# version left it in the list of programs) and keeps the page for another.
wine reg add "$key" /v InstallLocation /d "$(windows_name "$work")" /f </dev/null >/dev/null 2>&1
start_installer "$work"
shown="$(timeout 30 wine "$session_text" box "$installer_title" </dev/null 2>/dev/null | tr -d '\r')" ||
    fail "the folder page did not refuse the work folder: $(page_texts)"
grep -Fq "$refusal" <<<"$shown" || fail "the folder page's refusal says: $shown"
sleep 0.3
import -window root "$screenshots/installer-work-folder-refused.png" || fail "no screenshot"
xdotool key Return
wait_for_page "$(windows_name "$work")"
import -window root "$screenshots/installer-work-folder-page-kept.png" || fail "no screenshot"
xdotool key Escape
sleep 0.5
xdotool key Return  # yes, leave the installation
wait_for_installer_end
wine reg delete "$key" /f </dev/null >/dev/null 2>&1
check_work_folder_untouched "the shown installer"
rm -rf "$work"

# The first install.
install_silently
[ "$(listing "$programs")" = "Tamsel.exe|TamselListe.exe|desinstaller.exe|diplome.pdf|exemple-classe.csv|guide.html|tamsel-liste.exe|tamsel-modele.exe|" ] ||
    fail "the program folder holds: $(listing "$programs")"
grep -q '<title>Guide de Tamsel</title>' "$programs/guide.html" || fail "the guide is not the HTML one"
[ "$(listing "$work")" = "diplome.pdf|" ] || fail "Documents\\Tamsel holds: $(listing "$work")"
cmp -s "$form" "$work/diplome.pdf" || fail "Documents\\Tamsel\\diplome.pdf is not the form"
[ "$(registry_value DisplayName)" = Tamsel ] || fail "the list of programs shows '$(registry_value DisplayName)'"
[ "$(registry_value DisplayVersion)" = "$version" ] || fail "the list of programs shows version '$(registry_value DisplayVersion)'"
[ "$(registry_value InstallLocation)" = "$(windows_name "$programs")" ] ||
    fail "the list of programs places Tamsel in '$(registry_value InstallLocation)'"

# The shortcuts: name, target; every one starts in Documents\Tamsel.
[ "$(listing "$menu")" = "Désinstaller.lnk|Guide de Tamsel.lnk|Invite de commandes Tamsel.lnk|Tamsel — liste.lnk|Tamsel.lnk|" ] ||
    fail "the Start menu holds: $(listing "$menu")"
while IFS='|' read -r name target; do
    shown="$(wine "$shortcut" show "$(windows_name "$menu/$name.lnk")" </dev/null 2>&1)" ||
        fail "$name.lnk: $shown"
    [ "$(sed -n 's/^target=//p' <<<"$shown")" = "$target" ] || fail "$name.lnk starts: $shown"
    [ "$(sed -n 's/^folder=//p' <<<"$shown")" = "$(windows_name "$work")" ] || fail "$name.lnk starts in: $shown"
done <<SHORTCUTS
Tamsel|$(windows_name "$programs/Tamsel.exe")
Tamsel — liste|$(windows_name "$programs/TamselListe.exe")
Invite de commandes Tamsel|C:\\windows\\system32\\cmd.exe
Guide de Tamsel|$(windows_name "$programs/guide.html")
Désinstaller|$(windows_name "$programs/desinstaller.exe")
SHORTCUTS

# The command prompt finds tamsel-liste.exe. (Wine's cmd runs one program
# from what it reads, then stops reading.)
said="$(printf 'tamsel-liste.exe --version\r\n' |
    timeout 60 wine "$shortcut" run "$(windows_name "$menu/Invite de commandes Tamsel.lnk")" 2>&1 | tr -d '\r')" ||
    true
grep -Fqx "$(windows_name "$work")>tamsel-liste $version" <<<"$said" ||
    fail "the command prompt said: $said"

# A certificate made through the Tamsel shortcut lands in Documents\Tamsel.
cp "$bridge" "$programs/pdftk.exe"
start_tamsel() { exec wine "$shortcut" run "$(windows_name "$menu/Tamsel.lnk")"; }
check_certificate() {  # made by a Tamsel started in Documents\Tamsel
    for _ in $(seq 200); do [ -f "$work/viewer.log" ] && break; sleep 0.05; done
    grep -q 'output.pdf' "$work/viewer.log" 2>/dev/null || fail "output.pdf was not opened"
    [ -f "$work/output.pdf" ] || fail "no output.pdf in Documents\\Tamsel: $(listing "$work")"
    local value
    value="$(pdftk "$work/output.pdf" dump_data_fields_utf8 | sed -n '/^FieldName: TextBox$/,/^---/s/^FieldValue: //p')"
    [ "$value" = "Dupont Marie" ] || fail "the name field holds '$value'"
}
run_with_keys generate_dupont_marie tamsel-installed-windows.png
check_certificate

# A reinstall over the form unchanged adds nothing; over the user's own
# form, of the same size (a letter of its producer changed, so that it is
# still a form that pdftk fills), it keeps theirs and puts its own beside it.
install_silently
[ "$(listing "$work")" = ".tamsel.lock|diplome.pdf|output.pdf|viewer.log|" ] ||
    fail "after a reinstall Documents\\Tamsel holds: $(listing "$work")"
python3 - "$work/diplome.pdf" <<'EDIT'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
data[data.index(b"/Producer (Tamsel)") + len(b"/Producer (Tams")] ^= 0x20
open(path, "wb").write(data)
EDIT
cp "$work/diplome.pdf" "$scratch/edited.pdf"
rm "$work/output.pdf" "$work/viewer.log"
start_installer
wait_for_page "Votre modèle diplome.pdf est gardé tel quel."
cmp -s "$scratch/edited.pdf" "$work/diplome.pdf" || fail "the reinstall changed the user's diplome.pdf"
cmp -s "$form" "$work/diplome (nouveau).pdf" || fail "the new form is not beside the user's"
[ -f "$programs/pdftk.exe" ] || fail "the reinstall removed pdftk.exe"
# « Lancer Tamsel » is ticked: closing the installer starts it.
xdotool key Return
window="$(wait_for_window "$dialog_title")" || fail "the installer did not start Tamsel"
focus_window "$window" || fail "the dialog did not take the focus"
sleep 0.3
generate_dupont_marie tamsel-installed-windows.png "$window"
check_certificate
wait_for_installer_end

# The uninstaller, as the list of programs starts it for a silent removal,
# runs from a copy of itself: its end is seen in the registry.
uninstall_silently() {
    local uninstall uninstaller arguments
    uninstall="$(registry_value QuietUninstallString)"
    [ -n "$uninstall" ] || fail "no silent uninstall command in the list of programs"
    uninstaller="${uninstall%\" *}" arguments="${uninstall##*\" }"
    [ "$arguments" = /S ] || fail "the silent uninstall command is: $uninstall"
    (cd "$profile" && timeout 60 wine "${uninstaller#\"}" /S </dev/null >/dev/null 2>&1) ||
        fail "the uninstaller ended with $?"
    for _ in $(seq 120); do
        wine reg query "$key" </dev/null >/dev/null 2>&1 || break
        sleep 0.5
    done
    ! wine reg query "$key" </dev/null >/dev/null 2>&1 || fail "Tamsel is still in the list of programs"
}
uninstall_silently
[ "$(listing "$programs")" = "pdftk.exe|" ] || fail "after the removal the program folder holds: $(listing "$programs")"
[ ! -e "$menu" ] || fail "the Start menu still holds: $(listing "$menu")"
[ "$(listing "$work")" = ".tamsel.lock|diplome (nouveau).pdf|diplome.pdf|output.pdf|viewer.log|" ] ||
    fail "after the removal Documents\\Tamsel holds: $(listing "$work")"

# A form of the program folder that changed since the install (the school's
# own, copied there) is not the uninstaller's to remove.
install_silently
printf '%% the school' >>"$programs/diplome.pdf"
cp "$programs/diplome.pdf" "$scratch/changed.pdf"
uninstall_silently
[ "$(listing "$programs")" = "diplome.pdf|pdftk.exe|" ] ||
    fail "after the removal of a changed form the program folder holds: $(listing "$programs")"
cmp -s "$scratch/changed.pdf" "$programs/diplome.pdf" || fail "the uninstaller changed the program folder's form"

# Installed shown without pdftk.exe anywhere, past its page: the last page
# says it is still missing.
remove_installation
start_installer
wait_for_page "pdftk.exe est introuvable"
xdotool key Return
wait_for_page "pdftk.exe est toujours introuvable"
sleep 0.3
import -window root "$screenshots/installer-end-without-pdftk.png" || fail "no screenshot"
kill "$installer_pid" 2>/dev/null || true
installer_pid=""
uninstall_silently
echo "Windows installer passed"
