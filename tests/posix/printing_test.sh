#!/bin/bash
# Prints with the real CUPS: a cupsd of the test's own (its configuration,
# spool, logs and port in a scratch folder, never the machine's), whose only
# queue writes PDF files through cups-pdf and is the default. tamsel-liste
# --imprimer makes a print file per class of flattened certificates with the
# real pdftk and sends them there: the queue is named back, and the files
# cups-pdf writes hold the pupils' names. Without a default queue nothing is
# printed and the message says why. cups-pdf runs as root only: otherwise
# the test is skipped (status 77).
#     printing_test.sh TAMSEL_LISTE LAUNCHER_DIR TEMPLATE
set -euo pipefail
program="$1"
launchers="$2"
template="$3"
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: cups-pdf prints as root only"
    exit 77
fi
scratch="$(mktemp -d)"
fail() { echo "FAIL: $*" >&2; exit 1; }
# The scratch folder goes once cupsd has ended: it writes its cache there
# while it stops.
stop_cups() {
    [ -f "$scratch/cupsd.pid" ] || return 0
    local pid
    pid="$(cat "$scratch/cupsd.pid")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
}
# cups-pdf writes into the folder PDF of the job's owner; the test's own files are named after its scratch folder.
tag="$(basename "$scratch")"
owner_folder="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
trap 'stop_cups; rm -f "$owner_folder"/*"$tag"*; [ -z "${TAMSEL_KEEP_PRINTED:-}" ] || cp "$scratch"/printed-*.pdf "$TAMSEL_KEEP_PRINTED"/ 2>/dev/null; rm -rf "$scratch"' EXIT

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
root="$scratch/cups"
mkdir -p "$root/ppd" "$scratch/spool" "$scratch/cache" "$scratch/state" "$scratch/log" "$scratch/temporary"
chmod 755 "$scratch"
chmod 1777 "$scratch/temporary"  # the filters run as lp
cp /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd "$root/ppd/Tamsel_PDF.ppd"
cat > "$root/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
Browsing Off
WebInterface No
DefaultAuthType None
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
cat > "$root/cups-files.conf" <<CONF
ServerRoot $root
RequestRoot $scratch/spool
CacheDir $scratch/cache
StateDir $scratch/state
TempDir $scratch/temporary
ErrorLog $scratch/log/error_log
AccessLog $scratch/log/access_log
PageLog $scratch/log/page_log
CONF
cat > "$root/printers.conf" <<CONF
<DefaultPrinter Tamsel_PDF>
Info Tamsel test
DeviceURI cups-pdf:/
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
CONF
setsid cupsd -f -c "$root/cupsd.conf" -s "$root/cups-files.conf" </dev/null >"$scratch/log/cupsd.txt" 2>&1 &
echo $! > "$scratch/cupsd.pid"
export CUPS_SERVER="127.0.0.1:$port"
for _ in $(seq 300); do [ "$(LC_ALL=C lpstat -d 2>/dev/null)" = "system default destination: Tamsel_PDF" ] && break; sleep 0.1; done
[ "$(LC_ALL=C lpstat -d 2>/dev/null)" = "system default destination: Tamsel_PDF" ] ||
    fail "the test's cupsd did not start: $(lpstat -d 2>&1) $(cat "$scratch/log/cupsd.txt")"

work="$scratch/work"
mkdir -p "$work"
printf 'Nom;Prénom;Classe\nDupont;Élodie;A-%s\nMartin;Lucas;B-%s\nLefèvre;Chloé;A-%s\n' "$tag" "$tag" "$tag" \
    > "$work/classe.csv"
cd "$work"
PATH="$launchers:$PATH" "$program" -f "$template" -m '{Classe}.pdf' --imprimer classe.csv >"$scratch/said.txt" 2>&1 ||
    fail "tamsel-liste --imprimer: $(cat "$scratch/said.txt")"
grep -qx "Envoyés à l’imprimante « Tamsel_PDF » : « A-$tag.pdf », « B-$tag.pdf »." "$scratch/said.txt" ||
    fail "what was said: $(cat "$scratch/said.txt")"
for class in A B; do
    printed=""
    for _ in $(seq 300); do
        printed="$(find "$owner_folder" -maxdepth 1 -name "$class-$tag*" -size +1k 2>/dev/null | head -n 1)"
        [ -n "$printed" ] && break
        sleep 0.1
    done
    [ -n "$printed" ] || fail "cups-pdf wrote nothing for class $class: $(tail -n 5 "$scratch/log/error_log" 2>/dev/null)"
    # Written whole once the job is done.
    for _ in $(seq 100); do [ -z "$(lpstat -o 2>/dev/null)" ] && break; sleep 0.1; done
    # Through PostScript the names' letters keep their drawings, not their
    # text: the class is told by its pages, and the page by its form.
    pages="$(pdfinfo "$printed" | sed -n 's/^Pages: *//p')"
    [ "$pages" = "$([ "$class" = A ] && echo 2 || echo 1)" ] || fail "class $class printed $pages pages"
    pdftotext "$printed" - | grep -q 'Le présent diplôme est décerné à' || fail "class $class printed no certificate"
    cp "$printed" "$scratch/printed-$class.pdf"
done

# Without a default queue, nothing goes and the user is told why.
lpadmin -x Tamsel_PDF
status=0
PATH="$launchers:$PATH" "$program" -f "$template" -m '{Classe}.pdf' --imprimer classe.csv >"$scratch/said.txt" 2>&1 ||
    status=$?
[ "$status" -eq 1 ] || fail "exit status $status without a printer"
grep -q "^Rien n’a été imprimé : aucune imprimante par défaut ne les a pris" "$scratch/said.txt" ||
    fail "what was said without a printer: $(cat "$scratch/said.txt")"
echo "printed on the test's own CUPS queue"
