#!/usr/bin/env bash
# Installs what is missing, builds the release and the sanitizer trees, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export MESA_SHADER_CACHE_DISABLE=true
jobs=$(nproc)
now() { date +%s; }

t0=$(now)
scripts/build.sh build/release RelWithDebInfo
scripts/build.sh build/asan Asan -DTERMIVO_BUILD_BENCH=OFF
# ThreadSanitizer for the folders whose code crosses threads (the validator graph, the refill
# and the hole peeling, the task threads and the interpreter lock), with only the libraries
# below them.
scripts/build.sh build/tsan Tsan -DTERMIVO_BUILD_BENCH=OFF \
  "-DTERMIVO_ONLY_FOLDERS=core;wxbase;geometry;heat_conduction_2d;geometry/algorithms;sim/fem;heat_conduction_2d/simulation;scripting" \
  "-DTERMIVO_TEST_FOLDERS=core;geometry/algorithms;scripting"
t1=$(now)
echo "Build time: $((t1 - t0)) s"

# One X server for all window tests; the tests exit by themselves.
run_ctest() {
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 600 --no-tests=error \
    | tee "$1/ctest.log"
  return "${PIPESTATUS[0]}"
}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== ThreadSanitizer tests =="
TSAN_OPTIONS=halt_on_error=1 run_ctest build/tsan
echo "== Sanitizer build tests =="
run_ctest build/asan
t2=$(now)
echo "== Release build tests =="
run_ctest build/release
t3=$(now)
echo "Build time: $((t1 - t0)) s"
echo "Test time: $((t3 - t1)) s (sanitizer $((t2 - t1)) s, release $((t3 - t2)) s)"
# CTest's summaries last, sanitizer tree first.
for tree in build/tsan build/asan build/release; do
  echo "$tree:"
  grep -E '^[0-9]+% tests passed' "$tree/ctest.log"
done
