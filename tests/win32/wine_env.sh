# The environment of the tests' Wine session, sourced with the session's
# directory in $session.
export WINEPREFIX="$session/prefix" WINEDEBUG=-all
# No Mono or Gecko installer, and no menu entries written to the real desktop.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
if [ -s "$session/display" ]; then export DISPLAY=":$(cat "$session/display")"; fi
