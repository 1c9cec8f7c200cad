#!/usr/bin/env bash
# build.sh DIR TYPE [cmake args...]: configure one tree (again, so that the arguments given
# now hold) and build it with Ninja.
set -euo pipefail
dir=$1 type=$2; shift 2
cd "$(dirname "$0")/.."
launcher=()
# Paths inside the checkout are hashed relative to it, so that clones in other folders (CI's)
# share one compiler cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
