#!/bin/bash
# Tamsel.exe needs no DLL beyond those every Windows system has.
#     imports_test.sh TAMSEL_EXE
set -euo pipefail
imports="$(i686-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort | tr '\n' ' ')"
expected="comctl32.dll gdi32.dll kernel32.dll msvcrt.dll shell32.dll user32.dll "
[ "$imports" = "$expected" ] || { echo "FAIL: Tamsel.exe imports $imports" >&2; exit 1; }
echo "imports: $imports"
