#!/usr/bin/env bash
# Installs what is missing, builds the release and the sanitizer trees, runs every test.
# Prints the build and the test time of each tree, then CTest's summaries.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export MESA_SHADER_CACHE_DISABLE=true
jobs=$(nproc)
now() { date +%s; }
declare -A build_s test_s

# These trees only run tests: line tables are enough for a sanitizer's stack traces.
light=(-DTERMIVO_LINE_TABLES_ONLY=ON)
# The sanitizer trees run each test executable as a few processes (a sanitizer's start-up costs
# more than most tests); the release tree runs every test in its own process. Every tree compiles
# its folders in batches; check-alone.py below compiles each file on its own as well.
shards=(-DTERMIVO_TEST_SHARDS=4)

build_tree() { # DIR TYPE [cmake args...]
  local t0
  t0=$(now)
  scripts/build.sh "$@"
  build_s[$1]=$(($(now) - t0))
  echo "Build time $1: ${build_s[$1]} s"
}

t0=$(now)
# Every test runs in the AddressSanitizer+UBSan tree, the window tests and the journeys through
# the whole program among them, and every benchmark is compiled there. The release tree builds
# the simulation core and the tests that run the whole simulation on optimised code: the
# default scripts and the project on the published reference cases.
core="core;wxbase;geometry;heat_conduction_2d;geometry/algorithms;sim/fem;heat_conduction_2d/simulation;scripting;project"
build_tree build/release RelWithDebInfo "${light[@]}" -DTERMIVO_BUILD_BENCH=OFF \
  -DTERMIVO_UNITY=ON "-DTERMIVO_ONLY_FOLDERS=$core" \
  "-DTERMIVO_TEST_FOLDERS=scripting;project"
build_tree build/asan Asan -DTERMIVO_BUILD_BENCH=ON "${light[@]}" -DTERMIVO_UNITY=ON "${shards[@]}"
# In a batch one file's includes cover for another's: each batched source and each header must
# compile on its own as well, as in a developer's tree. A file that passed before with the same
# flags, compiler major version and contents of our files it reads (scripts/compiled-alone.sha256)
# is not compiled again; the check prints how many it compiled and in how long.
t_alone=$(now)
python3 scripts/check-alone.py build/asan "$jobs"
echo "Check time build/asan, files on their own: $(($(now) - t_alone)) s"
# ThreadSanitizer for the folders whose code crosses threads (the validator graph, the refill
# and the hole peeling, the task threads and the interpreter lock), with the core's libraries.
# Its libraries compile file by file, as a tree built by hand does: a template member used from
# another file of its folder without its explicit instantiation fails this tree's link, where a
# batch would instantiate it unseen.
build_tree build/tsan Tsan -DTERMIVO_BUILD_BENCH=OFF "${light[@]}" -DTERMIVO_UNITY=TESTS \
  "${shards[@]}" "-DTERMIVO_ONLY_FOLDERS=$core" \
  "-DTERMIVO_TEST_FOLDERS=core;geometry/algorithms;scripting"
t1=$(now)

# Tests write into the build trees and temporary folders only: the sources, ignored files
# included, are left as they were.
source_state() { git status --porcelain --ignored --untracked-files=all -- . ':!build' ':!build-*'; }
sources_before=$(source_state)

# One X server for all window tests; the tests exit by themselves. Each test process carries its
# own hang guard, sized by what it runs (termivo_test's TIMEOUT).
run_ctest() { # DIR [JOBS]
  local t0 rc
  t0=$(now)
  set +e
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$1" --output-on-failure -j "${2:-$jobs}" --no-tests=error \
    > "$1/ctest.log" 2>&1
  rc=$?
  set -e
  cat "$1/ctest.log"
  test_s[$1]=$(($(now) - t0))
  echo "Test time $1: ${test_s[$1]} s"
  return "$rc"
}
# Ten frames of each allocation's and free's stack in a report (the faulting access keeps its
# whole stack): recording thirty costs the allocation-heavy window tests a tenth of their time.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:malloc_context_size=10
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan-system.supp
echo "== ThreadSanitizer tests =="
TSAN_OPTIONS=halt_on_error=1 run_ctest build/tsan
echo "== Sanitizer build tests =="
# The journeys wait on their X servers about half of the time: two more processes than CPUs
# keep the CPUs busy.
run_ctest build/asan $((jobs + 2))
echo "== Release build tests =="
run_ctest build/release
t2=$(now)
sources_after=$(source_state)

for tree in build/release build/asan build/tsan; do
  echo "$tree: build ${build_s[$tree]} s, tests ${test_s[$tree]} s"
done
echo "Build time: $((t1 - t0)) s"
echo "Test time: $((t2 - t1)) s"
# CTest's summaries last, sanitizer trees first.
for tree in build/tsan build/asan build/release; do
  echo "$tree:"
  grep -E '^[0-9]+% tests passed' "$tree/ctest.log"
done
if [ "$sources_after" != "$sources_before" ]; then
  echo "The tests changed the source tree:"
  diff <(echo "$sources_before") <(echo "$sources_after") || true
  exit 1
fi
