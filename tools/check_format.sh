#!/bin/bash
# Fails, naming the files, when any C++ file of the repository is not in the
# style of .clang-format. `clang-format -i FILE` puts a file right.
set -euo pipefail
cd "$(dirname "$0")/.."
files=()
while IFS= read -r file; do
    [ -f "$file" ] && files+=("$file")
done < <(git ls-files -co --exclude-standard '*.cpp' '*.h')
# One clang-format for all the files: it names each one out of style in its
# complaints ("FILE:LINE:COLUMN: error: ..."), and starting it is most of its time.
if report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
    echo "${#files[@]} files formatted"
    exit 0
fi
unformatted=$(sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: .*/\1/p' <<<"$report" | sort -u | tr '\n' ' ')
if [ -z "$unformatted" ]; then
    echo "FAIL: clang-format did not run: $report" >&2
else
    echo "FAIL: not formatted (clang-format -i): ${unformatted% }" >&2
fi
exit 1
