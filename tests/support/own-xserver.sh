#!/usr/bin/env bash
# own-xserver.sh COMMAND...: runs COMMAND on an X server of its own. Journeys move the pointer and
# type through XTest; on a server shared with other tests they would act on each other's windows.
set -euo pipefail
fdfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fdfile"' EXIT
for _ in $(seq 1 200); do
  [ -s "$fdfile" ] && break
  kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
display=$(head -n1 "$fdfile")
[ -n "$display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
DISPLAY=":$display" "$@"
