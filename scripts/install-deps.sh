#!/usr/bin/env bash
# Installs the Debian 12 packages the whole system builds and tests with.
# Idempotent and quiet when everything is already there.
set -euo pipefail

DEPS=(
  cmake ninja-build g++ pkg-config ccache python3
  libboost-dev libboost-serialization-dev libboost-filesystem-dev libboost-system-dev
  libboost-thread-dev libboost-regex-dev libboost-date-time-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcgal-dev libgmp-dev libmpfr-dev libeigen3-dev
  libwxgtk3.2-dev libpython3.11-dev
  libgl-dev libglu1-mesa-dev libglew-dev
  libfreetype-dev fonts-dejavu-core gettext
  mold wx3.2-i18n
  xvfb xauth openbox
)

missing=()
for p in "${DEPS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0

SUDO=()
[ "$(id -u)" -eq 0 ] || SUDO=(sudo)
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
"${SUDO[@]}" apt-get update -qq || { sleep 5; "${SUDO[@]}" apt-get update -qq; }
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
