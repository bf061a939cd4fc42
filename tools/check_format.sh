#!/bin/bash
# Fails, naming the files, when any C++ file of the repository is not in the
# style of .clang-format. `clang-format -i FILE` puts a file right.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard '*.cpp' '*.h')
unformatted=()
for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
    echo "FAIL: not formatted (clang-format -i): ${unformatted[*]}" >&2
    exit 1
fi
echo "${#files[@]} files formatted"
