#!/bin/bash
# A Windows program needs no DLL beyond those every Windows system has: it
# imports exactly the DLLs given.
#     imports_test.sh PROGRAM_EXE DLL...
set -euo pipefail
program="$1"
shift
imports="$(i686-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort | tr '\n' ' ')"
expected="$(printf '%s\n' "$@" | sort | tr '\n' ' ')"
[ "$imports" = "$expected" ] || { echo "FAIL: $(basename "$program") imports $imports" >&2; exit 1; }
echo "imports: $imports"
