#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, and only
# those that are missing. Root runs apt-get directly, others through sudo.
# clang and its sanitizer and fuzzer runtime serve the fuzz targets
# (scripts/fuzz.sh).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev libqcustomplot-dev
  libcurl4-openssl-dev libsodium-dev
  libgtest-dev
  python3 python3-pyftpdlib
  xvfb xauth
  desktop-file-utils
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing the Debian packages the build needs (a few minutes): ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
