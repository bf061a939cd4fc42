#!/bin/bash
# The Windows package's tamsel-modele.exe with the real form filler: Debian's
# pdftk behind the bridge, installed as pdftk.exe. It makes forms of a PDF
# design (a landscape page stored portrait) with and without a box of its
# own, a JPEG scan and a PNG drawing with transparency (redrawn by WIC),
# each read back on Linux; the package's tamsel-liste.exe fills a form it
# made, and the package's form signed with a signature and a stamp; bad designs are refused in French and nothing is written over. No window is shown: it may run beside the
# tests that use the display.
#     design_real_pdftk_e2e.sh SESSION_DIRECTORY PACKAGE_ZIP BRIDGE_EXE MAKE_DESIGN_PY
set -euo pipefail
session="$1" package="$2" bridge="$3" make_design="$4"
source "$(dirname "$0")/bridged_package.sh"

status=0
run() {  # ARGUMENT... : tamsel-modele.exe in the work folder, its exit status in $status
    status=0
    (cd "$work" && timeout 120 wine tamsel-modele.exe "$@" </dev/null >out.txt 2>err.txt) || status=$?
}
said() { cat "$work/out.txt" "$work/err.txt"; }
# The text inside a box given in millimetres, as tamsel-modele takes it.
text_in() {  # PDF X Y L H
    local points=()
    for mm in "$2" "$3" "$4" "$5"; do points+=("$(python3 -c "print(round($mm * 72 / 25.4))")"); done
    pdftotext -x "${points[0]}" -y "${points[1]}" -W "${points[2]}" -H "${points[3]}" "$1" - | tr -d '\f' |
        sed -z 's/^[ \n]*//; s/[ \n]*$//'
}
check_form() {  # PDF
    qpdf --check "$1" >/dev/null || fail "$(basename "$1") is not a sound PDF"
    [ "$(pdftk "$1" dump_data_fields | grep '^FieldName: ')" = "FieldName: TextBox
FieldName: TextBox1" ] || fail "$(basename "$1") has the fields: $(pdftk "$1" dump_data_fields)"
}

run --help
[ "$status" -eq 0 ] || fail "--help: status $status"
[ "$(head -1 "$work/out.txt")" = "Utilisation : tamsel-modele DESSIN -o FORMULAIRE [options]" ] ||
    fail "--help said: $(said)"

# A PDF design into a folder whose name is not plain ASCII, named the Windows way.
/usr/bin/python3 "$make_design" "$work/dessin de l’école.pdf" 595.28 841.89 --rotate 270
mkdir "$work/Modèles"
run "dessin de l’école.pdf" -o 'Modèles\diplôme.pdf' --nom 30,70,237,25 --exemple essai.pdf
[ "$status" -eq 0 ] || fail "the PDF design: status $status, said: $(said)"
grep -qx 'Formulaire « Modèles\\diplôme.pdf » fait d’après « dessin de l’école.pdf », page de 297 × 210 mm.' \
    "$work/out.txt" || fail "the PDF design: $(said)"
form="$work/Modèles/diplôme.pdf"
check_form "$form"
[ -z "$(pdftk "$work/essai.pdf" dump_data_fields)" ] || fail "the sample was not flattened"
[ "$(text_in "$work/essai.pdf" 30 70 237 25)" = "Lefèvre-Wałęsa-Παπαδοπούλου Zoé-Анастасия" ] ||
    fail "the sample prints '$(text_in "$work/essai.pdf" 30 70 237 25)'"

# The package's list program fills it.
printf '\xef\xbb\xbfNom;Prénom\r\nWałęsa-Żółkiewska;Łucja\r\nΠαπαδοπούλου;Ελένη\r\n' >"$work/classe.csv"
(cd "$work" && timeout 120 wine tamsel-liste.exe -f 'Modèles\diplôme.pdf' -o Diplômes classe.csv \
    </dev/null >liste.txt 2>&1) || fail "tamsel-liste with the new form: $(cat "$work/liste.txt")"
for name in "Wałęsa-Żółkiewska Łucja" "Παπαδοπούλου Ελένη"; do
    [ "$(text_in "$work/Diplômes/$name.pdf" 30 70 237 25)" = "$name" ] ||
        fail "$name.pdf prints '$(text_in "$work/Diplômes/$name.pdf" 30 70 237 25)'"
done

# A box of the school's own, its name accented on the Windows command line.
run "dessin de l’école.pdf" -o mention.pdf --champ 'Mention spéciale=30,150,237,12,0,gauche' --exemple mention-essai.pdf
[ "$status" -eq 0 ] || fail "an extra box: status $status, said: $(said)"
qpdf --check "$work/mention.pdf" >/dev/null || fail "mention.pdf is not a sound PDF"
[ "$(pdftk "$work/mention.pdf" dump_data_fields_utf8 | grep '^FieldName: ')" = "FieldName: TextBox
FieldName: TextBox1
FieldName: Mention spéciale" ] || fail "mention.pdf has the fields: $(pdftk "$work/mention.pdf" dump_data_fields_utf8)"
[ "$(text_in "$work/mention-essai.pdf" 30 150 237 12)" = "Mention spéciale" ] ||
    fail "the sample's extra box prints '$(text_in "$work/mention-essai.pdf" 30 150 237 12)'"

# A scan at 150 dpi: its page is its size.
convert -size 1240x1754 xc:'#f7f2e6' -fill none -stroke '#1c3370' -strokewidth 14 \
    -draw 'rectangle 50,50 1190,1704' -units PixelsPerInch -density 150 -quality 85 "$work/scan.jpg"
run scan.jpg -o scan.pdf
[ "$status" -eq 0 ] || fail "the JPEG: status $status, said: $(said)"
check_form "$work/scan.pdf"
pdfinfo "$work/scan.pdf" | grep -q '^Page size: *595.2 x 841.92 pts' ||
    fail "the scan's page: $(pdfinfo "$work/scan.pdf" | grep '^Page size')"

# A drawing with a transparent paper: WIC redraws it on white.
convert -size 1754x1240 xc:none -fill none -stroke '#7a1f1f' -strokewidth 24 -draw 'rectangle 40,40 1714,1200' \
    -units PixelsPerInch -density 150 "PNG32:$work/dessin.png"
run dessin.png -o dessin.pdf
[ "$status" -eq 0 ] || fail "the PNG: status $status, said: $(said)"
check_form "$work/dessin.pdf"
pdftoppm -r 36 -singlefile "$work/dessin.pdf" "$work/dessin"
python3 - "$work/dessin.ppm" <<'EOF' || fail "the PNG's transparent paper is not white, or its frame is not there"
import sys
data = open(sys.argv[1], "rb").read()
magic, size, levels, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
def pixel(x, y):
    return tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])
assert min(pixel(width // 2, height // 2)) >= 250, pixel(width // 2, height // 2)  # not black
frame = pixel(width // 2, 10)  # the frame, 28 to 52 of 1754 pixels from the edge
assert frame[0] > 90 and frame[1] < 60, frame
EOF

# The package's own form signed: a transparent PNG signature and an opaque
# stamp scan put into it once; its fields stay, and the certificates the
# list program makes of it show both, over the form's lines, in their boxes.
convert -size 600x200 xc:none -fill none -stroke '#101840' -strokewidth 9 \
    -draw 'bezier 20,150 150,10 300,190 580,60' "PNG32:$work/signature.png"
convert -size 400x400 xc:'#fbfaf5' -fill none -stroke '#a01010' -strokewidth 16 \
    -draw 'circle 200,200 200,30' -quality 90 "$work/tampon.jpg"
cp "$work/diplome.pdf" "$work/diplome-avant.pdf"
run diplome.pdf -o 'diplome signé.pdf' --image signature.png=190,150,70,25 --image tampon.jpg=120,140,40,40
[ "$status" -eq 0 ] || fail "signing the form: status $status, said: $(said)"
grep -q ', ses champs gardés' "$work/out.txt" || fail "signing the form: $(said)"
cmp -s "$work/diplome.pdf" "$work/diplome-avant.pdf" || fail "the form signed was written over"
qpdf --check "$work/diplome signé.pdf" >/dev/null || fail "the signed form is not a sound PDF"
[ "$(pdftk "$work/diplome signé.pdf" dump_data_fields_utf8)" = "$(pdftk "$work/diplome.pdf" dump_data_fields_utf8)" ] ||
    fail "the signed form's fields: $(pdftk "$work/diplome signé.pdf" dump_data_fields_utf8)"
(cd "$work" && timeout 120 wine tamsel-liste.exe -f 'diplome signé.pdf' -o Signés -d 'le 4 juillet 2026' classe.csv \
    </dev/null >signes.txt 2>&1) || fail "tamsel-liste with the signed form: $(cat "$work/signes.txt")"
(cd "$work" && timeout 120 wine tamsel-liste.exe -f diplome.pdf -o Nus -d 'le 4 juillet 2026' classe.csv \
    </dev/null >nus.txt 2>&1) || fail "tamsel-liste with the form: $(cat "$work/nus.txt")"
for name in "Wałęsa-Żółkiewska Łucja" "Παπαδοπούλου Ελένη"; do
    pdftotext "$work/Signés/$name.pdf" - | grep -qF "$name" || fail "the signed $name.pdf does not print the name"
    pdftoppm -r 72 -singlefile "$work/Signés/$name.pdf" "$work/signé"
    pdftoppm -r 72 -singlefile "$work/Nus/$name.pdf" "$work/nu"
    python3 - "$work/nu.ppm" "$work/signé.ppm" <<'EOF' || fail "$name.pdf: the pictures are not drawn in their boxes over the form"
import sys
def read(name):
    data = open(name, "rb").read()
    magic, size, levels, pixels = data.split(b"\n", 3)
    width, height = map(int, size.split())
    return width, height, pixels
width, height, before = read(sys.argv[1])
_, _, after = read(sys.argv[2])
boxes = [(190, 150, 70, 25), (120, 140, 40, 40)]  # mm
points = [tuple(v * 72 / 25.4 for v in box) for box in boxes]
def inside(x, y):
    return any(bx - 2 <= x <= bx + bw + 2 and by - 2 <= y <= by + bh + 2 for bx, by, bw, bh in points)
ink = [0, 0]
outside = lightened = 0
for y in range(height):
    for x in range(width):
        i = (y * width + x) * 3
        old, new = sum(before[i:i + 3]), sum(after[i:i + 3])
        if new + 60 < old:
            if not inside(x, y):
                outside += 1
            for n, (bx, by, bw, bh) in enumerate(points):
                ink[n] += bx <= x <= bx + bw and by <= y <= by + bh
        lightened += old < 300 and new > old + 72
assert min(ink) > 100, ink
assert outside == 0, outside
assert lightened == 0, lightened
EOF
done

# Two pages: made, with a warning.
pdftk "$work/dessin de l’école.pdf" "$work/dessin de l’école.pdf" cat output "$work/deux.pdf"
run deux.pdf -o deux-modele.pdf
[ "$status" -eq 1 ] || fail "two pages: status $status, said: $(said)"
[ "$(cat "$work/err.txt")" = "tamsel-modele : attention : le dessin « deux.pdf » a 2 pages : seule la première sert de fond au formulaire." ] ||
    fail "two pages: $(said)"

# Refused, and nothing written over.
printf 'Nom;Prénom\r\n' >"$work/liste.pdf"
run liste.pdf -o liste-modele.pdf
[ "$status" -eq 2 ] || fail "a list as the design: status $status"
[ "$(cat "$work/err.txt")" = "tamsel-modele : le fichier « liste.pdf » n’est ni un PDF, ni une image JPEG ou PNG." ] ||
    fail "a list as the design: $(said)"
[ ! -e "$work/liste-modele.pdf" ] || fail "a form was made of a list"
cp "$work/scan.jpg" "$work/scan-avant.jpg"
run scan.jpg -o SCAN.JPG
[ "$status" -eq 2 ] || fail "the design as the form: status $status"
grep -q 'ne peut pas remplacer le dessin « scan.jpg »' "$work/err.txt" || fail "the design as the form: $(said)"
cmp -s "$work/scan.jpg" "$work/scan-avant.jpg" || fail "the design was written over"

# The runs' lock files and the list's record of its certificates stay.
leftover="$(cd "$work" && find . -name '.tamsel-*' ! -name .tamsel-liste.lock ! -name .tamsel-diplomes)"
[ -z "$leftover" ] || fail "temporary files were left: $leftover"
echo "tamsel-modele under Wine with the real pdftk passed"
