#!/usr/bin/env bash
# lsan-rerun.sh COMMAND...: runs a test process and runs it again when it failed only because
# LeakSanitizer's tracer crashed at exit. Stopping every thread for the leak scan races with
# processes that keep many system threads (Mesa's, GLib's); that crash says nothing about the
# test. A leak report, any other failure or a crash on the third run fails as it stands.
set -uo pipefail
# Fewer threads to stop: Mesa's software renderer draws on the calling thread.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
err=$(mktemp)
trap 'rm -f "$err"' EXIT

# Standard error passes through tee into $err; standard output goes its own way.
run() {
  { "$@" 2>&1 1>&3 3>&- | tee "$err" >&2; } 3>&1
  return "${PIPESTATUS[0]}"
}

tracer_crash() {
  grep -q 'Tracer caught signal' "$err" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$err" &&
    ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$err"
}

# Up to three runs: on a busy machine the tracer has crashed twice in a row.
run "$@"
rc=$?
for retry in 1 2; do
  if [ "$rc" -eq 0 ] || ! tracer_crash; then
    break
  fi
  notice="lsan-rerun: LeakSanitizer's tracer crashed at exit (no leak report); running the test\
 process once more"
  # On both streams: a caller that reads what the process wrote keeps what follows it, the
  # last run's output alone.
  echo "$notice" >&2
  echo "$notice"
  run "$@"
  rc=$?
done
if [ "$rc" -ne 0 ] && tracer_crash; then
  echo "lsan-rerun: LeakSanitizer's tracer crashed on every run" >&2
fi
exit "$rc"
