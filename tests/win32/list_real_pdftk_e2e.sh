#!/bin/bash
# The Windows package's tamsel-liste.exe with the real form filler: Debian's
# pdftk behind the bridge, installed as pdftk.exe, filling a few certificates
# at once, by batches and then one by one. A short class list (French accents and apostrophes, Polish, Greek)
# is made flattened, then editable, each time with a merged file, then
# flattened with a print file per class, and every certificate and merged
# page is read back on Linux; then a run without the
# form, one with a broken form, refused with pdftk's own text, and one with a
# flattened copy of the form, refused for the fields it lacks.
# No window is shown: it may run beside the tests that use the display.
#     list_real_pdftk_e2e.sh SESSION_DIRECTORY PACKAGE_ZIP BRIDGE_EXE
set -euo pipefail
session="$1" package="$2" bridge="$3"
source "$(dirname "$0")/bridged_package.sh"
unpacked="$(cd "$work" && ls -A | sort)"

# Family name, first name, in list order.
rows=(
    "Lefèvre d’Ornano|Œnone Zoé"
    "O'Brien|Seán"
    "Wałęsa-Żółkiewska|Łucja"
    "Παπαδοπούλου|Ελένη"
    "Martin (née Durand)|Anne-Marie"
)
# What a spreadsheet saves as "CSV UTF-8": a byte-order mark, CR LF.
{
    printf '\xef\xbb\xbfNom;Prénom\r\n'
    for row in "${rows[@]}"; do printf '%s;%s\r\n' "${row%%|*}" "${row#*|}"; done
} >"$work/classe.csv"
expected_files="$(for row in "${rows[@]}"; do echo "${row%%|*} ${row#*|}.pdf"; done | sort)"

status=0
run() {  # ARGUMENT... : tamsel-liste.exe in the work folder, its exit status in $status
    status=0
    (cd "$work" && timeout 120 wine tamsel-liste.exe "$@" </dev/null >out.txt 2>err.txt) || status=$?
}
said() { cat "$work/out.txt" "$work/err.txt"; }
# The name field's area of a page.
printed_name() {  # PDF [PAGE]
    pdftotext -f "${2:-1}" -l "${2:-1}" -x 96 -y 219 -W 650 -H 58 "$1" - | tr -d '\f' |
        sed -z 's/^[ \n]*//; s/[ \n]*$//'
}
field_value() {  # PDF FIELD
    pdftk "$1" dump_data_fields_utf8 | sed -n "/^FieldName: $2\$/,/^---/s/^FieldValue: //p"
}
check_folder() {  # FOLDER EXPECTED_LISTING, besides the record and the lock file that list runs leave
    local listing
    [ -d "$1" ] || fail "no folder $(basename "$1")"
    listing="$(cd "$1" && ls -A | grep -vxF -e .tamsel-diplomes -e .tamsel-liste.lock | sort)"
    [ "$listing" = "$2" ] || fail "$(basename "$1") holds: $listing"
}
check_merged() {  # PDF
    pdfinfo "$1" | grep -q '^Pages: *5$' || fail "$(basename "$1"): $(pdfinfo "$1" | grep '^Pages')"
    [ -z "$(pdftk "$1" dump_data_fields_utf8)" ] || fail "$(basename "$1") still has fields"
    local page=0
    for row in "${rows[@]}"; do
        page=$((page + 1))
        [ "$(printed_name "$1" "$page")" = "${row%%|*} ${row#*|}" ] ||
            fail "page $page of $(basename "$1") prints '$(printed_name "$1" "$page")', not '${row/|/ }'"
    done
}

# Flattened certificates, filled by batches, in a folder and beside a
# merged file whose names are not plain ASCII.
folder="$work/Diplômes de l'été"
run -o "Diplômes de l'été" -m "à imprimer/toute la classe.pdf" -j 3 classe.csv
[ "$status" -eq 0 ] || fail "status $status, said: $(said)"
grep -qx "5 diplômes faits sur 5, dans le dossier « Diplômes de l'été »." "$work/out.txt" || fail "the summary: $(said)"
grep -qxF "Tous les diplômes faits sont dans « à imprimer/toute la classe.pdf », à imprimer (5 pages)." "$work/out.txt" ||
    fail "the merged file's pages: $(said)"
check_folder "$folder" "$expected_files"
for row in "${rows[@]}"; do
    certificate="$folder/${row%%|*} ${row#*|}.pdf"
    [ -z "$(pdftk "$certificate" dump_data_fields_utf8)" ] || fail "$certificate was not flattened"
    [ "$(printed_name "$certificate")" = "${row%%|*} ${row#*|}" ] ||
        fail "$(basename "$certificate") prints '$(printed_name "$certificate")'"
    # A page of its batch, copied by the program into a file of one section,
    # without the identifier the form filler gives a file it fills.
    [ "$(grep -ac '%%EOF' "$certificate")" -eq 1 ] && ! grep -aq '/ID \[' "$certificate" ||
        fail "$(basename "$certificate") was not made by a batch"
done
check_folder "$work/à imprimer" "toute la classe.pdf"
check_merged "$work/à imprimer/toute la classe.pdf"

# Editable certificates with a date text, the merged file named by a Windows
# path; the merged file is flattened all the same.
merged_windows="$(winepath -w "$work/à imprimer/modifiables.pdf" 2>/dev/null)"
run --editable -o Modifiables -d "3 mars 2026, école d’été" -m "$merged_windows" -j 2 classe.csv
[ "$status" -eq 0 ] || fail "editable: status $status, said: $(said)"
check_folder "$work/Modifiables" "$expected_files"
for row in "${rows[@]}"; do
    certificate="$work/Modifiables/${row%%|*} ${row#*|}.pdf"
    [ "$(field_value "$certificate" TextBox)" = "${row%%|*} ${row#*|}" ] ||
        fail "the name field of $(basename "$certificate") holds '$(field_value "$certificate" TextBox)'"
    [ "$(field_value "$certificate" TextBox1)" = "3 mars 2026, école d’été" ] ||
        fail "the date field of $(basename "$certificate") holds '$(field_value "$certificate" TextBox1)'"
done
check_folder "$work/à imprimer" "modifiables.pdf
toute la classe.pdf"
check_merged "$work/à imprimer/modifiables.pdf"

# A print file per class of flattened certificates, into a folder named by
# its Windows path: each takes its rows' pages from the batches' files,
# named to pdftk by handles (A=C:\…\.tamsel-….pdf).
{
    printf 'Nom;Prénom;Classe\r\n'
    class=0
    for row in "${rows[@]}"; do
        printf '%s;%s;%s\r\n' "${row%%|*}" "${row#*|}" "$([ $((class % 2)) -eq 0 ] && echo 3e A || echo 3e B)"
        class=$((class + 1))
    done
} >"$work/classes.csv"
by_class="$(winepath -w "$work/Par classe" 2>/dev/null)"
run -o "$by_class" -m "$by_class\\{Classe}.pdf" -j 3 classes.csv
[ "$status" -eq 0 ] || fail "a print file per class: status $status, said: $(said)"
check_folder "$work/Par classe" "$(printf '%s\n' "$expected_files" "3e A.pdf" "3e B.pdf" | sort)"
for class in "3e A" "3e B"; do
    page=0 index=0
    for row in "${rows[@]}"; do
        index=$((index + 1))
        [ "$([ $(((index - 1) % 2)) -eq 0 ] && echo "3e A" || echo "3e B")" = "$class" ] || continue
        page=$((page + 1))
        [ "$(printed_name "$work/Par classe/$class.pdf" "$page")" = "${row%%|*} ${row#*|}" ] ||
            fail "page $page of $class.pdf prints '$(printed_name "$work/Par classe/$class.pdf" "$page")'"
    done
    pdfinfo "$work/Par classe/$class.pdf" | grep -q "^Pages: *$page\$" || fail "$class.pdf has not $page pages"
    [ -z "$(pdftk "$work/Par classe/$class.pdf" dump_data_fields_utf8)" ] || fail "$class.pdf still has fields"
done
check_folder "$work" "$(printf '%s\n' "$unpacked" classe.csv classes.csv "Diplômes de l'été" Modifiables "Par classe" \
    out.txt err.txt "à imprimer" | sort)"

# Without the form: nothing is made, and the reason is given.
mv "$work/diplome.pdf" "$work/ailleurs.pdf"
run -o Rien classe.csv
[ "$status" -eq 2 ] || fail "without diplome.pdf the status is $status, said: $(said)"
[ "$(cat "$work/err.txt")" = "tamsel-liste : impossible de lire le modèle « diplome.pdf » : le fichier n’existe pas." ] ||
    fail "without diplome.pdf it said: $(said)"
[ ! -s "$work/out.txt" ] || fail "without diplome.pdf it wrote: $(cat "$work/out.txt")"
[ ! -e "$work/Rien" ] || fail "without diplome.pdf a folder was made"

# A broken form: refused before any row, with the text pdftk gives on Linux.
printf '%%PDF-1.4\n' >"$work/cassé.pdf"
(cd "$work" && pdftk cassé.pdf dump_data_fields_utf8 >pdftk.txt 2>&1) || true
grep -q . "$work/pdftk.txt" || fail "pdftk said nothing about a broken form"
run -f cassé.pdf -o Cassés -j 2 classe.csv
[ "$status" -eq 2 ] || fail "with a broken form the status is $status, said: $(said)"
[ "$(cat "$work/err.txt")" = "$(printf 'tamsel-liste : impossible de lire les champs du modèle « cassé.pdf » :\n%s' \
    "$(cat "$work/pdftk.txt")")" ] || fail "with a broken form it said: $(said)"
[ ! -e "$work/Cassés" ] || fail "with a broken form a folder was made"

# A flattened copy of the form: no fields left to fill, refused before any row.
(cd "$work" && pdftk ailleurs.pdf output plat.pdf flatten)
run -f plat.pdf -o Vides classe.csv
[ "$status" -eq 2 ] || fail "with a flattened form the status is $status, said: $(said)"
grep -qF "le modèle « plat.pdf » n’a ni le champ « TextBox » (le nom) ni le champ « TextBox1 » (la date)" \
    "$work/err.txt" || fail "with a flattened form it said: $(said)"
[ ! -e "$work/Vides" ] || fail "with a flattened form a folder was made"
echo "tamsel-liste under Wine with the real pdftk passed"
