# What the tests of an installed Tamsel check, wherever it was installed.
# Sourced, with fail() defined and a scratch folder in $scratch.

# The installed tamsel-liste makes certificates from a list with the real
# pdftk, which it can only find beside itself: its own folder is the one
# place where pdftk.exe lies, whatever the link it was started through.
#     check_list_program PROGRAM SEARCH_PATH TEMPLATE
check_list_program() {
    local program="$1" search_path="$2" template="$3"
    local work="$scratch/list"
    mkdir "$work"
    cp "$template" "$work/diplome.pdf"
    printf 'Nom;Prénom\nLefèvre;Zoé\nWałęsa;Łucja\n' >"$work/classe.csv"
    PATH="$search_path" command -v pdftk.exe >/dev/null && fail "pdftk.exe is on the search path $search_path"
    local status=0
    (cd "$work" && env -u JAVA_TOOL_OPTIONS -u _JAVA_OPTIONS PATH="$search_path" \
        "$program" -m "toute la classe.pdf" classe.csv >out.txt 2>&1) || status=$?
    [ "$status" -eq 0 ] || fail "$program ended with $status: $(cat "$work/out.txt")"
    local name
    for name in "Lefèvre Zoé" "Wałęsa Łucja"; do
        [ "$(pdftotext "$work/Diplômes/$name.pdf" - | grep -c "^$name\$")" -eq 1 ] ||
            fail "the certificate of $name does not print the name"
    done
    pdfinfo "$work/toute la classe.pdf" | grep -q '^Pages: *2$' || fail "the merged file has not two pages"
}

# Starts the command of a desktop entry as a desktop would, with the list's
# name for its field code, for a user with a home folder of their own and no
# display: the entry's start has put the certificate form in the user's
# folder, and the program, named in its message, says it needs a display and
# ends with 1.
#     check_desktop_start DESKTOP_FILE PROGRAM SEARCH_PATH TEMPLATE [LIST_FILE]
check_desktop_start() {
    local entry="$1" program="$2" search_path="$3" template="$4" list="${5:-}"
    local command
    command="$(sed -n 's/^Exec=//p' "$entry")"
    [ -n "$command" ] || fail "$entry has no command"
    command="${command//%f/$list}"
    local home="$scratch/home-$(basename "$entry" .desktop)"
    mkdir "$home"
    local status=0
    (cd / && HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= \
        PATH="$search_path" sh -c "$command" 2>"$scratch/err") || status=$?
    cmp -s "$template" "$home/Documents/Tamsel/diplome.pdf" ||
        fail "$(basename "$entry") did not put the form in the user's folder"
    [ "$status" -eq 1 ] || fail "$(basename "$entry") without a display ended with $status"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] && grep -q "affichage graphique.*xvfb-run .*/$program »" "$scratch/err" ||
        fail "$(basename "$entry") without a display said: $(cat "$scratch/err")"
}
