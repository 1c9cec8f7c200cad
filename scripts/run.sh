#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build/release RelWithDebInfo
if [ -x build/release/bin/termivo ]; then
  exec build/release/bin/termivo "$@"
fi
echo "The application shell is not built yet: this built every library, test and benchmark."
