#!/usr/bin/env bash
# Checks that scripts/ci-time.sh reports the real wall and CPU time and the exit code of a run
# that fails. It runs on a small repository of its own holding just the script.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/repo/scripts"
cp "$source_dir/scripts/ci-time.sh" "$work/repo/scripts/"
git -C "$work/repo" init -q
git -C "$work/repo" add scripts
git -C "$work/repo" -c user.name=test -c user.email=test@localhost commit -qm stand-in

# The stand-in tree: a second of waiting and a second of computing, then a failure. The
# computing runs for a fixed time: a fixed amount of work takes too little CPU on a fast machine.
set +e
CI_TIME_COMMAND='sleep 1.2; timeout 1 sh -c "while :; do :; done"; exit 3' \
  bash "$work/repo/scripts/ci-time.sh" > "$work/out" 2>&1
rc=$?
set -e
cat "$work/out"
fail() { echo "FAIL: $*"; exit 1; }
[ "$rc" -eq 3 ] || fail "exit code $rc, not the stand-in's 3"
grep -q '^exit code 3$' "$work/out" || fail "no 'exit code 3' line"
line=$(grep '^Whole .ci/run:' "$work/out") || fail "no figures"
read -r wall cpu <<< "$(sed -E 's/.*wall \(([0-9.]+) s\).*\(user ([0-9.]+) s \+ system ([0-9.]+) s\)/\1 \2+\3/' <<< "$line")"
awk -v w="$wall" -v c="$cpu" 'BEGIN {
  split(c, p, "+"); exit !(w >= 2.2 && p[1] + p[2] >= 0.1) }' ||
  fail "figures of the failed run are not real: wall $wall s, CPU $cpu s"
echo "ci-time.sh reports the failed run's figures"
