#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests) and starts it; the arguments are
# passed on (one optional file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir=build/release
if [ ! -f "$dir/build.ninja" ]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERMIVO_BUILD_TESTS=OFF \
        -DTERMIVO_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
fi
# The test script's release tree holds the simulation core only: build the whole program.
cmake "$dir" -DTERMIVO_ONLY_FOLDERS= >/dev/null
cmake --build "$dir" --target termivo -j "$(nproc)"
exec "$dir/bin/termivo" "$@"
