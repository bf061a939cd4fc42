#!/bin/bash
# Builds Tamsel and starts it in build/linux/run, a working folder that holds
# a copy of the certificate form, with the pdftk.exe launcher on the search
# path. Installs what is missing on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tamsel_require_packages "${TAMSEL_BUILD_PACKAGES[@]}" xdg-utils xauth

cmake --preset linux >/dev/null
cmake --build --preset linux >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Pas d’affichage graphique : lancez Tamsel depuis une session de bureau, ou sous Xvfb avec « xvfb-run bash tools/run.sh »." >&2
    exit 1
fi
bin="$PWD/build/linux/bin"
launcher="$PWD/build/linux/launcher"
workdir="$PWD/build/linux/run"
mkdir -p "$workdir"
cp res/diplome.pdf "$workdir/"
cd "$workdir"
PATH="$launcher:$PATH" exec "$bin/Tamsel"
