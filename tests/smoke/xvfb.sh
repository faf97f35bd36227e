#!/bin/sh
# Runs a command under a fresh X server (xvfb-run) with a home, settings folder and runtime folder of
# its own, and every serial port name pointing nowhere, so no user setting and no real device is
# touched. Skips (exit 77) with a message where xvfb-run is missing.
set -u
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is missing: smoke test skipped (scripts/install-deps installs xvfb and xauth)"
    exit 77
fi
home=$(mktemp -d "${TMPDIR:-/tmp}/qrt701-smoke.XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config" "$home/runtime" && chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime"
n=1
while [ "$n" -le 16 ]; do
    export "QRT701_COM$n=$home/no-port-com$n"
    n=$((n + 1))
done
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x800x24" "$@"
