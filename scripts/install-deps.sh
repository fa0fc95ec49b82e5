#!/bin/bash
# Installs what a fresh Debian 12 machine lacks for building and testing Tessory.
# Runs apt-get only when something is missing.
set -eu
pkgs=(cmake ninja-build g++ g++-multilib clang libclang-rt-14-dev googletest
      g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 fonts-wine
      xvfb xdotool imagemagick x11-utils python3 python3-pefile icoutils
      libsqlite3-dev:i386 liblmdb-dev:i386 wamerican crudini)
missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
  missing+=(update)
fi
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
  $sudo_cmd apt-get update -q
  list=()
  for p in "${missing[@]}"; do [ "$p" = update ] || list+=("$p"); done
  [ ${#list[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends "${list[@]}"
fi
