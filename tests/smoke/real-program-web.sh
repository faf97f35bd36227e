#!/bin/bash
# The real window program on a real X server (run by xvfb.sh) serves the live scoreboard: opened to
# the network (on the loopback address only), it says its address on standard error without the
# token, keeps the token in its settings file at once, and its page answers with that token only.
# Usage: real-program-web.sh QRT701 SMOKE_WINDOW
set -u
program=$1
smoke=$2
err=$(mktemp)
trap 'rm -f "$err"' EXIT
"$program" "+c01" "--lan=127.0.0.1" 2>"$err" &
pid=$!
fail() {
    echo "$*"
    cat "$err"
    kill -KILL "$pid" 2>/dev/null
    exit 1
}
"$smoke" wait-window "Arvex Zeitmessung" 30 || fail "no window"
i=0
while ! grep -q "^Anzeige: http" "$err" && [ "$i" -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
done
line=$(grep -m1 "^Anzeige: http" "$err") || fail "no address on standard error"
echo "$line"
[[ "$line" == *"?token=..."* ]] || fail "the token is in the line: $line"
port=$(sed -n 's|^Anzeige: http://127.0.0.1:\([0-9]*\)/.*|\1|p' <<<"$line")
token=$(sed -n 's/^WebToken=\([0-9a-f]*\)$/\1/p' "$XDG_CONFIG_HOME/QRT701/QRT701.ini")
[ ${#token} -eq 32 ] || fail "no token in the settings file"
status() { # the status line of GET $1
    exec 4<>"/dev/tcp/127.0.0.1/$port"
    printf 'GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' "$1" >&4
    IFS= read -r -t 5 first <&4
    exec 4<&-
    echo "${first%$'\r'}"
}
[ "$(status "/?token=$token")" = "HTTP/1.1 200 OK" ] || fail "the page with the token is not served"
[ "$(status "/")" = "HTTP/1.1 403 Forbidden" ] || fail "the page without the token is served"
echo "scoreboard on port $port: 200 with the token, 403 without"
kill -TERM "$pid"
wait "$pid"
