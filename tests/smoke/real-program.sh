#!/bin/sh
# The real window program on a real X server (run by xvfb.sh): started on a first start with "+c01"
# (its port points nowhere), its window appears after the splash, and SIGTERM ends it at once with
# exit code 0. Usage: real-program.sh QRT701 SMOKE_WINDOW
set -u
program=$1
smoke=$2
"$program" "+c01" &
pid=$!
if ! "$smoke" wait-window "Arvex Zeitmessung" 30; then
    kill -KILL "$pid" 2>/dev/null
    exit 1
fi
kill -0 "$pid" 2>/dev/null || { echo "qrt701 ended by itself"; exit 1; }
echo "window shown; sending SIGTERM"
kill -TERM "$pid"
# "At once": within two seconds, in steps of a tenth.
i=0
while kill -0 "$pid" 2>/dev/null && [ "$i" -lt 20 ]; do
    sleep 0.1
    i=$((i + 1))
done
if kill -0 "$pid" 2>/dev/null; then
    echo "qrt701 still running 2 s after SIGTERM"
    kill -KILL "$pid"
    exit 1
fi
wait "$pid"
rc=$?
echo "qrt701 ended with exit code $rc"
[ "$rc" -eq 0 ]
