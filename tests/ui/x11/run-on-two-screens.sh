#!/bin/sh
# Runs a program on a private X server whose desktop has two screens side by side: 1440 x 900 at the
# left and 1920 x 1080 at the right. Xvfb's own multi-screen mode stacks its screens at the same
# origin, so the two are RandR monitors on one 3360 x 1080 screen, which Qt lists as two screens.
# Exits with 77 (skipped) when Xvfb or xrandr is missing; scripts/install-deps installs both.
set -u
for tool in Xvfb xrandr; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: skipped"
        exit 77
    fi
done

work=$(mktemp -d)
# -displayfd: the server picks a free display itself, so parallel runs never collide.
# -noreset: the monitors would vanish when xrandr, the only client, disconnects.
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 3360x1080x24 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM

tries=0
while [ ! -s "$work/display" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 200 ]; then
        echo "Xvfb did not start:"
        cat "$work/xvfb.log"
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
done
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

if ! xrandr --setmonitor QRT-LEFT 1440/381x900/238+0+0 none ||
    ! xrandr --setmonitor QRT-RIGHT 1920/508x1080/286+1440+0 screen; then
    echo "xrandr could not set up the two screens"
    exit 1
fi

QT_QPA_PLATFORM=xcb "$@"
status=$?
exit "$status"
