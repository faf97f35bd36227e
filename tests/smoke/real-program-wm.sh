#!/bin/sh
# The real window program under a real window manager (openbox; run by xvfb.sh): the entry box's
# context menu, the exit question and the message of a configuration that cannot be saved are drawn
# on the X server's screen, not left as black boxes. Each is found through the X server, its area
# checked in a grab of the screen, and the screen saved to the artifacts folder. Keys come through
# the X server (xdotool). Skips (exit 77) where openbox or xdotool is missing.
# Usage: real-program-wm.sh QRT701 SMOKE_WINDOW
set -u
program=$1
smoke=$2
for tool in openbox xdotool xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing: smoke test skipped (scripts/install-deps installs it)"
        exit 77
    fi
done
pids=""
cleanup() {
    for p in $pids; do kill -KILL "$p" 2>/dev/null; done
}
trap cleanup EXIT
fail() {
    echo "smoke: FAILED: $*"
    exit 1
}
# Waits up to $1 tenths of a second for the command after it to succeed.
within() {
    n=$1
    shift
    while ! "$@" >/dev/null 2>&1; do
        n=$((n - 1))
        [ "$n" -gt 0 ] || return 1
        sleep 0.1
    done
}

openbox --sm-disable >/dev/null 2>&1 &
pids="$!"
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
within 100 wm_ready || fail "openbox did not start"
echo "openbox runs"

# A later start (no splash) with its settings in a folder of their own; the port points nowhere.
settings="$XDG_CONFIG_HOME/QRT701/QRT701.ini"
mkdir -p "$(dirname "$settings")"
printf '[Settings]\ndata00=120000\n' >"$settings"
"$program" "+c01" &
pid=$!
pids="$pids $pid"
"$smoke" wait-window "Arvex Zeitmessung" 30 || fail "no window of qrt701"
window=$(xdotool search --name "^Arvex Zeitmessung\$" | head -n 1)
[ -n "$window" ] || fail "xdotool does not find the window"
xdotool windowactivate --sync "$window" || fail "the window cannot be activated"

# A right click on the entry box Text1 opens its context menu.
place=$("$smoke" place Text1) || fail "no place of Text1"
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y
xdotool mousemove "$((X + ${place% *}))" "$((Y + ${place#* }))" click 3
"$smoke" shot popup smoke-wm-context-menu.png 10 || fail "the context menu of the entry box"
xdotool key --clearmodifiers Escape
"$smoke" gone popup 5 || fail "the context menu stays open after Escape"

# The window manager's close (Alt+F4) is "X": the exit question.
xdotool key --clearmodifiers alt+F4
"$smoke" shot "PROGRAMM BEENDEN" smoke-wm-exit-question.png 10 || fail "the exit question"

# "Ja" with a settings file that cannot be written (a folder in its place): the program says so
# and stays.
rm -f "$settings"
mkdir "$settings"
xdotool key --clearmodifiers alt+j
"$smoke" shot "QRT701" smoke-wm-save-failed.png 10 || fail "the message of the failed save"
xdotool key --clearmodifiers Return
"$smoke" gone "QRT701" 5 || fail "the message stays after Return"
kill -0 "$pid" 2>/dev/null || fail "qrt701 ended although its configuration was not saved"

kill -TERM "$pid"
within 50 sh -c "! kill -0 $pid" || fail "qrt701 still running 5 s after SIGTERM"
wait "$pid"
rc=$?
echo "qrt701 ended with exit code $rc"
[ "$rc" -eq 0 ]
