#!/usr/bin/env bash
# Checks that scripts/check-alone.py finds a source and a header that compile only thanks to
# their batch, that its list of files known to compile alone hides no file that changed since,
# and that it passes once every file includes what it uses. It runs on a small stand-in tree: a
# batch of two sources and two headers, with the compile_commands.json CMake writes for it.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top=$work/repo tree=$work/repo/build
mkdir -p "$top/scripts" "$top/src/lib" "$tree/lib/Unity"
cp "$source_dir/scripts/check-alone.py" "$top/scripts/"

cat > "$top/src/lib/a.cpp" <<'CPP'
#include <string>
std::string a() { return "a"; }
CPP
# b.cpp uses std::string, included only by a.cpp before it in the batch.
cat > "$top/src/lib/b.cpp" <<'CPP'
std::string b() { return "b"; }
CPP
cat > "$top/src/lib/whole.h" <<'H'
#pragma once
#include <vector>
inline std::vector<int> whole() { return {1}; }
H
cat > "$top/src/lib/part.h" <<'H'
#pragma once
inline std::vector<int> part() { return {2}; }
H
printf '#include "%s"\n#include "%s"\n' "$top/src/lib/a.cpp" "$top/src/lib/b.cpp" \
  > "$tree/lib/Unity/unity_0_cxx.cxx"
echo "CMAKE_HOME_DIRECTORY:INTERNAL=$top" > "$tree/CMakeCache.txt"
cat > "$tree/compile_commands.json" <<JSON
[{"directory": "$tree", "file": "$tree/lib/Unity/unity_0_cxx.cxx",
  "command": "c++ -I$top/src -std=c++17 -o lib/Unity/unity_0_cxx.cxx.o -c $tree/lib/Unity/unity_0_cxx.cxx"}]
JSON
c++ -std=c++17 -fsyntax-only "$tree/lib/Unity/unity_0_cxx.cxx" # the batch itself compiles

fail() { echo "FAIL: $*"; exit 1; }
check() { # expected exit code, then the arguments
  local expected=$1 rc
  shift
  set +e
  python3 "$top/scripts/check-alone.py" "$@" > "$work/out" 2>&1
  rc=$?
  set -e
  cat "$work/out"
  [ "$rc" -eq "$expected" ] || fail "exit code $rc, expected $expected"
}

check 1 "$tree" 2
grep -q '^== src/lib/b.cpp does not compile on its own' "$work/out" || fail "b.cpp not named"
grep -q '^== src/lib/part.h does not compile on its own' "$work/out" || fail "part.h not named"
grep -q 'a.cpp does not\|whole.h does not' "$work/out" && fail "a whole file named"
grep -q "^2 files compile on their own (4 compiled now, 0 as listed in compiled-alone.sha256), 2 do not" \
  "$work/out" || fail "miscounted"

# Mended, the whole tree passes and is listed; a second run compiles nothing.
sed -i '1i #include <string>' "$top/src/lib/b.cpp"
sed -i '1a #include <vector>' "$top/src/lib/part.h"
check 0 --update "$tree"
[ "$(wc -l < "$top/scripts/compiled-alone.sha256")" -eq 4 ] || fail "not every file listed"
check 0 "$tree"
grep -q "(0 compiled now, 4 as listed" "$work/out" || fail "listed files compiled again"

# A listed header that loses its include again is compiled, and fails, whatever the list says.
sed -i '/#include <vector>/d' "$top/src/lib/part.h"
check 1 "$tree"
grep -q '^== src/lib/part.h does not compile on its own' "$work/out" || fail "the list hid part.h"
grep -q "(1 compiled now, 3 as listed" "$work/out" || fail "more than the changed file compiled"
echo "check-alone.py finds the files that compile only in their batch"
