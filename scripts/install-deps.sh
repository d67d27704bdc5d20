#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the device need.
# Safe to run again: it asks apt only for what is missing.
set -eu

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3
  libcairo2-dev libpixman-1-dev libfreetype-dev fonts-dejavu-core libpng-dev
  libsdl2-dev xvfb libxtst-dev
  gcc-multilib g++-multilib
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
