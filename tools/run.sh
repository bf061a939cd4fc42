#!/bin/bash
# Builds Tamsel and makes one certificate in build/linux/run, with the family
# name and first name given as arguments, then opens it. Installs what is
# missing on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tamsel_require_packages "${TAMSEL_BUILD_PACKAGES[@]}" xdg-utils

cmake --preset linux >/dev/null
cmake --build --preset linux >/dev/null
bin="$PWD/build/linux/bin"
workdir="$PWD/build/linux/run"
mkdir -p "$workdir"
cp res/diplome.pdf "$workdir/"
cd "$workdir"
PATH="$bin:$PATH" "$bin/tamsel_sample" "${1:-Dupont}" "${2:-Hélène}"
