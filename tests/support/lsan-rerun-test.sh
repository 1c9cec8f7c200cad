#!/usr/bin/env bash
# Checks lsan-rerun.sh with stand-in test processes that print what LeakSanitizer prints.
set -euo pipefail
wrapper=$(dirname "$0")/lsan-rerun.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A stand-in that crashes the tracer on its first CRASHES runs, then does what FINALLY says.
cat > "$work/standin.sh" <<'EOF'
#!/usr/bin/env bash
count=$(( $(cat "$RUNS" 2>/dev/null || echo 0) + 1 ))
echo "$count" > "$RUNS"
echo "[  PASSED  ] 9 tests."
if [ "$count" -le "$CRASHES" ]; then
  echo "Tracer caught signal 11: addr=0x0 pc=0x4a1b2c sp=0x7f00" >&2
  echo "==123==LeakSanitizer has encountered a fatal error." >&2
  exit 1
fi
case $FINALLY in
  pass) exit 0 ;;
  leak)
    echo "==123==ERROR: LeakSanitizer: detected memory leaks" >&2
    echo "Direct leak of 40 byte(s) in 1 object(s) allocated from:" >&2
    exit 1 ;;
  leak-and-crash)
    echo "==123==ERROR: LeakSanitizer: detected memory leaks" >&2
    echo "Tracer caught signal 11: addr=0x0 pc=0x4a1b2c sp=0x7f00" >&2
    echo "==123==LeakSanitizer has encountered a fatal error." >&2
    exit 1 ;;
  fail) exit 3 ;;
esac
EOF
chmod +x "$work/standin.sh"

failures=0
# name, tracer crashes before the final run, final run, expected exit, expected runs, notice shown
while read -r name crashes finally want_rc want_runs want_notice; do
  rm -f "$work/runs"
  set +e
  RUNS=$work/runs CRASHES=$crashes FINALLY=$finally "$wrapper" "$work/standin.sh" \
    > "$work/stdout" 2> "$work/stderr"
  rc=$?
  set -e
  cat "$work/stdout" "$work/stderr" > "$work/out"
  runs=$(cat "$work/runs")
  notice=no
  grep -q 'lsan-rerun: .*running the test process once more' "$work/out" && notice=yes
  # Each stream says where the last run's output begins.
  for stream in stdout stderr; do
    if [ "$(grep -c 'lsan-rerun: .*running the test process once more' "$work/$stream")" -ne \
         $((runs - 1)) ]; then
      echo "FAIL $name: $stream does not mark each run after the first"
      failures=$((failures + 1))
    fi
  done
  if [ "$rc" -ne "$want_rc" ] || [ "$runs" -ne "$want_runs" ] || [ "$notice" != "$want_notice" ]
  then
    echo "FAIL $name: exit $rc (want $want_rc), runs $runs (want $want_runs)," \
         "notice $notice (want $want_notice)"
    sed 's/^/  | /' "$work/out"
    failures=$((failures + 1))
  fi
  # The process's own output reaches the caller from every run.
  if [ "$(grep -c 'PASSED' "$work/out")" -ne "$runs" ]; then
    echo "FAIL $name: the test output of some run is missing"
    failures=$((failures + 1))
  fi
done <<'EOF'
passes             0 pass           0 1 no
crashes-once       1 pass           0 2 yes
crashes-twice      2 pass           0 3 yes
crashes-thrice     3 pass           1 3 yes
leaks              0 leak           1 1 no
leak-then-crash    0 leak-and-crash 1 1 no
crash-then-leaks   1 leak           1 2 yes
fails              0 fail           3 1 no
EOF
[ "$failures" -eq 0 ] && echo "all cases passed"
exit "$failures"
