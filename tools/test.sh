#!/bin/bash
# Builds Tamsel and runs every test. Installs what is missing on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tamsel_require_packages "${TAMSEL_BUILD_PACKAGES[@]}"

cmake --preset linux
cmake --build --preset linux
ctest --preset linux
