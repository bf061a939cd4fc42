# The Windows package unpacked into a scratch folder, $work (removed at the
# end), with Debian's pdftk behind the bridge as its pdftk.exe, for the
# tests that run its console programs with the real form filler. Sourced
# with $session, $package and $bridge set; gives fail() too.
source "$(dirname "${BASH_SOURCE[0]}")/wine_env.sh"
# Wine hands a Linux program its arguments, and reads file names, in the
# locale's encoding.
export LC_ALL=C.UTF-8
# The JVM would announce these on standard error, in the runs of pdftk on
# Linux that read the results back.
unset JAVA_TOOL_OPTIONS _JAVA_OPTIONS
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
python3 -m zipfile -e "$package" "$work"
cp "$bridge" "$work/pdftk.exe"
