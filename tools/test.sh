#!/bin/bash
# Builds both Tamsel programs, the Linux one and the Windows one, and their
# packages (the Debian package, the Windows zip and installer), and runs
# every test (the Windows ones under Wine), then the Linux tests again built
# with AddressSanitizer and UndefinedBehaviorSanitizer. Installs what is
# missing on Debian 12.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tamsel_require_packages "${TAMSEL_BUILD_PACKAGES[@]}" "${TAMSEL_WINDOWS_PACKAGES[@]}"
tamsel_require_npm

status=0
for preset in linux windows asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset"
    ctest --preset "$preset" || status=1
done
exit $status
