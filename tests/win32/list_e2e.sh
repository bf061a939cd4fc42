#!/bin/bash
# Unpacks the Windows package and runs its tamsel-liste.exe in the tests'
# Wine session on a Windows-1252 class list (a file, then standard input),
# with a fake pdftk.exe beside it that tells which words reached it: names
# with blanks, accents and apostrophes must arrive intact, the certificates be
# named by the rules, the merged file hold them in list order and its pages
# be counted, a failed row be reported (one that fails without a word too),
# no temporary file stay; a list typed at a console ends with Ctrl+Z and
# Ctrl+C stops it; without pdftk.exe, or with a form without its fields,
# nothing is made.
#     list_e2e.sh SESSION_DIRECTORY PACKAGE_ZIP FAKE_PDFTK_EXE
set -euo pipefail
session="$1" package="$2" fake_pdftk="$3"
source "$(dirname "$0")/wine_env.sh"
# Wine turns the arguments into UTF-16 through the locale.
export LC_ALL=C.UTF-8
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
python3 -m zipfile -e "$package" "$work"
[ -f "$work/tamsel-liste.exe" ] || fail "the package holds no tamsel-liste.exe"
grep -q 'tamsel-liste' "$work/LISEZMOI.txt" || fail "the note does not tell of tamsel-liste"
cp "$fake_pdftk" "$work/pdftk.exe"
cp "$work/diplome.pdf" "$work/modèle du diplôme.pdf"
# What a French spreadsheet saves as CSV: Windows-1252, CR LF.
printf 'Nom;Pr\xe9nom\r\nDupont;H\xe9l\xe8ne\r\nEchec;Paul\r\nO'"'"'Brien;Se\xe1n\r\nCON;\r\ndupont;H\xe9l\xe8ne\r\nMuet;L\xe9a\r\n' \
    >"$work/liste.csv"

run() { (cd "$work" && wine tamsel-liste.exe "$@" </dev/null >out.txt 2>err.txt); }
status=0
run -f "modèle du diplôme.pdf" -o "Diplômes de l'année" -m "à imprimer/tous.pdf" -j 3 liste.csv || status=$?
[ "$status" -eq 1 ] || fail "status $status, said: $(cat "$work/out.txt" "$work/err.txt")"
folder="$work/Diplômes de l'année"
# Beside the certificates, the record of those made and the lock file of the runs, both hidden.
[ "$(cd "$folder" && ls -A | sort | tr '\n' '|')" = \
  ".tamsel-diplomes|.tamsel-liste.lock|Dupont Hélène.pdf|O'Brien Seán.pdf|_CON.pdf|dupont Hélène (2).pdf|" ] ||
    fail "the folder holds: $(cd "$folder" && ls -A | tr '\n' '|')"
grep -qx 'form=modèle du diplôme.pdf' "$folder/O'Brien Seán.pdf" || fail "the form's name: $(cat "$folder/O'Brien Seán.pdf")"
grep -qx 'flatten=yes' "$folder/O'Brien Seán.pdf" || fail "not flattened"
grep -qx "name=O'Brien Se"$'\xe1'"n" "$folder/O'Brien Seán.pdf" || fail "the form data: $(cat "$folder/O'Brien Seán.pdf")"
[ "$(grep -a '^name=' "$work/à imprimer/tous.pdf" | tr '\n' '|')" = \
  "name=Dupont H"$'\xe9'"l"$'\xe8'"ne|name=O'Brien Se"$'\xe1'"n|name=CON|name=dupont H"$'\xe9'"l"$'\xe8'"ne|" ] ||
    fail "the merged file: $(grep -a '^name=' "$work/à imprimer/tous.pdf")"
# Beside it, the lock file and the record that names it, so that the next run replaces it.
[ "$(ls -A "$work/à imprimer" | tr '\n' '|')" = ".tamsel-diplomes|.tamsel-liste.lock|tous.pdf|" ] ||
    fail "a temporary file was left beside the merged file: $(ls -A "$work/à imprimer")"
grep -qx 'tous.pdf' "$work/à imprimer/.tamsel-diplomes" || fail "the record: $(cat "$work/à imprimer/.tamsel-diplomes")"
grep -q '^4 diplômes faits sur 6' "$work/out.txt" || fail "the summary: $(cat "$work/out.txt")"
grep -qF 'Tous les diplômes faits sont dans « à imprimer/tous.pdf », à imprimer (4 pages).' "$work/out.txt" ||
    fail "the merged file's pages: $(cat "$work/out.txt")"
grep -q '^  ligne 3, Echec Paul : Error: fake failure for Echec Paul' "$work/out.txt" ||
    fail "the failed row: $(cat "$work/out.txt")"
grep -q '^  ligne 7, Muet Léa : l’outil de remplissage a échoué sans rien dire (code de sortie 1)$' "$work/out.txt" ||
    fail "the row that failed without a word: $(cat "$work/out.txt")"

# Editable certificates, and the merged file flattened at the end.
run --editable -o Modifiables -m tous.pdf liste.csv || status=$?
grep -qx 'flatten=no' "$work/Modifiables/Dupont Hélène.pdf" || fail "the fields were flattened"
[ "$(tail -1 "$work/tous.pdf")" = "merged flat" ] || fail "the merged file was not flattened"

# The list from standard input.
(cd "$work" && wine tamsel-liste.exe -o Entree - <liste.csv >out.txt 2>err.txt) || status=$?
[ -f "$work/Entree/O'Brien Seán.pdf" ] || fail "from standard input: $(cat "$work/out.txt" "$work/err.txt")"

# The list typed at a console: the program says how to end it, Ctrl+Z then
# Enter ends it, Ctrl+C stops the program at once (its lines run together,
# as the console wraps them).
typing="$(dirname "$0")/type_at_console.py"
said="$(python3 "$typing" "$work" ctrl-z tamsel-liste.exe -o Console - | tr -d '\r\n')"
grep -q 'puis Ctrl+Z puis Entrée pour la terminer ; Ctrl+C abandonne.' <<<"$said" || fail "at a console it said: $said"
grep -q 'status=0 ' <<<"$said" && [ -f "$work/Console/Dupont Hélène.pdf" ] || fail "typed at a console: $said"
said="$(python3 "$typing" "$work" ctrl-c tamsel-liste.exe -o Interrompu - | tr -d '\r\n')"
grep -q 'interrompu pendant la lecture de la liste : aucun diplôme n’a été fait.' <<<"$said" &&
    grep -q 'status=2 ' <<<"$said" || fail "Ctrl+C at a console: $said"
[ ! -e "$work/Interrompu" ] || fail "Ctrl+C at a console made the folder"

# A form without its fields (a flattened copy): nothing is made, and the reason is given.
printf '%%PDF-1.4 aplati\n' >"$work/plat.pdf"
status=0
run -f plat.pdf -o Vides liste.csv || status=$?
[ "$status" -eq 2 ] || fail "with a flattened form the status is $status"
grep -qF 'tamsel-liste : le modèle « plat.pdf » n’a ni le champ « TextBox » (le nom) ni le champ « TextBox1 » (la date)' \
    "$work/err.txt" || fail "with a flattened form it said: $(cat "$work/out.txt" "$work/err.txt")"
[ ! -e "$work/Vides" ] || fail "with a flattened form a folder was made"

# No form filler: nothing is made, and the reason is given.
rm "$work/pdftk.exe"
status=0
run -o Rien liste.csv || status=$?
[ "$status" -eq 2 ] || fail "without pdftk.exe the status is $status"
grep -q '« pdftk.exe » est introuvable' "$work/err.txt" || fail "without pdftk.exe it said: $(cat "$work/err.txt")"
[ ! -e "$work/Rien" ] || fail "without pdftk.exe a folder was made"
echo "tamsel-liste under Wine passed"
