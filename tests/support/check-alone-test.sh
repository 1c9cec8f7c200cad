#!/usr/bin/env bash
# Checks that scripts/check-alone.py finds a source and a header that compile only thanks to
# their batch, that its list of files known to compile alone hides no file that changed since,
# and that it passes once every file includes what it uses. The list holds in a clone elsewhere
# and over a changed system header, but not over a changed header of ours, however deep it is
# included. It runs on a small stand-in tree: a batch of two sources and two headers, with the
# compile_commands.json CMake writes for it, a header of ours in an include folder that is not
# checked alone, and a stand-in system folder outside the checkout.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top=$work/repo tree=$work/repo/build system=$work/system
mkdir -p "$top/scripts" "$top/src/lib" "$top/include" "$tree/lib/Unity" "$system"
cp "$source_dir/scripts/check-alone.py" "$top/scripts/"

cat > "$system/sys_value.h" <<'H'
#pragma once
inline int sys_value() { return 1; }
H
cat > "$top/src/lib/a.cpp" <<'CPP'
#include <string>
#include <sys_value.h>
#include "whole.h"
std::string a() { return std::string(whole().size() + sys_value(), 'a'); }
CPP
# b.cpp uses std::string, included only by a.cpp before it in the batch.
cat > "$top/src/lib/b.cpp" <<'CPP'
std::string b() { return "b"; }
CPP
cat > "$top/src/lib/whole.h" <<'H'
#pragma once
#include <vector>
#include <inner.h>
inline std::vector<int> whole() { return {inner()}; }
H
cat > "$top/include/inner.h" <<'H'
#pragma once
inline int inner() { return 1; }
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
  "command": "c++ -I$top/src -I $top/include -isystem $system -std=c++17 -o lib/Unity/unity_0_cxx.cxx.o -c $tree/lib/Unity/unity_0_cxx.cxx"}]
JSON
c++ -I "$top/include" -isystem "$system" -std=c++17 -fsyntax-only "$tree/lib/Unity/unity_0_cxx.cxx" # the batch compiles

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
grep -q "^Files on their own: 4 compiled of 4, [0-9]* s$" "$work/out" || fail "no count and time"

# Mended, the whole tree passes and is listed; a second run compiles nothing.
sed -i '1i #include <string>' "$top/src/lib/b.cpp"
sed -i '1a #include <vector>' "$top/src/lib/part.h"
check 0 --update "$tree"
[ "$(wc -l < "$top/scripts/compiled-alone.sha256")" -eq 4 ] || fail "not every file listed"
check 0 "$tree"
grep -q "(0 compiled now, 4 as listed" "$work/out" || fail "listed files compiled again"
grep -q "^Files on their own: 0 compiled of 4, " "$work/out" || fail "no count and time"

# A clone in another folder, with its own tree, finds its files listed.
clone=$work/elsewhere/clone
mkdir -p "$work/elsewhere"
cp -r "$top" "$clone"
sed -i "s|$top|$clone|g" "$clone/build/CMakeCache.txt" "$clone/build/compile_commands.json" \
  "$clone/build/lib/Unity/unity_0_cxx.cxx"
python3 "$clone/scripts/check-alone.py" "$clone/build" > "$work/out" 2>&1 || fail "clone: $(cat "$work/out")"
grep -q "(0 compiled now, 4 as listed" "$work/out" || fail "the list depends on the checkout's folder"

# An update of the system's headers, even one that has them read another, leaves the list
# trusted: whether a file includes what it uses is a property of our files.
sed -i '$a inline int sys_other() { return 2; }' "$system/sys_value.h"
echo '#pragma once' > "$system/sys_extra.h"
sed -i '1a #include <sys_extra.h>' "$system/sys_value.h"
check 0 "$tree"
grep -q "(0 compiled now, 4 as listed" "$work/out" || fail "a changed system header compiled again"
sed -i '/sys_extra/d' "$system/sys_value.h"

# A changed header of ours has the unchanged source that includes it compiled again: a.cpp
# calls what whole.h no longer declares. Restored, both are listed as before.
sed -i 's/whole()/whole_list()/' "$top/src/lib/whole.h"
check 1 "$tree"
grep -q '^== src/lib/a.cpp does not compile on its own' "$work/out" || fail "the list hid a.cpp"
grep -q "(2 compiled now, 2 as listed" "$work/out" || fail "not a.cpp and whole.h compiled"
sed -i 's/whole_list()/whole()/' "$top/src/lib/whole.h"
check 0 "$tree"
grep -q "(0 compiled now, 4 as listed" "$work/out" || fail "restored files compiled again"
# The same through a header of ours that whole.h includes by <>, from an include folder.
sed -i 's/inner()/inner_value()/' "$top/include/inner.h"
check 1 "$tree"
grep -q '^== src/lib/a.cpp does not compile on its own' "$work/out" || fail "the list hid a.cpp"
grep -q "(2 compiled now, 2 as listed" "$work/out" || fail "not a.cpp and whole.h compiled"
sed -i 's/inner_value()/inner()/' "$top/include/inner.h"

# A listed header that loses its include again is compiled, and fails, whatever the list says.
sed -i '/#include <vector>/d' "$top/src/lib/part.h"
check 1 "$tree"
grep -q '^== src/lib/part.h does not compile on its own' "$work/out" || fail "the list hid part.h"
grep -q "(1 compiled now, 3 as listed" "$work/out" || fail "more than the changed file compiled"
echo "check-alone.py finds the files that compile only in their batch"
