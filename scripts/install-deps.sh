#!/bin/bash
# Installs what a fresh Debian 12 machine lacks for building and testing Tessory.
# Runs apt-get only when something is missing.
set -eu
pkgs=(cmake ninja-build g++ g++-multilib clang libclang-rt-14-dev googletest
      g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 fonts-wine
      xvfb xdotool imagemagick x11-utils python3 python3-pefile icoutils crudini
      libsqlite3-dev:i386 liblmdb-dev:i386 wamerican wbritish hunspell hunspell-en-us mythes-en-us liblnk-utils
      cups-daemon cups-client printer-driver-cups-pdf libcups2:i386
      gnumeric libreoffice-calc-nogui dos2unix datamash xclip
      tshark iproute2 util-linux)
# Root runs apt-get itself; anyone else through sudo.
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd=sudo
missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo_cmd dpkg --add-architecture i386
  missing+=(update)
fi
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo_cmd apt-get update -q
  list=()
  for p in "${missing[@]}"; do [ "$p" = update ] || list+=("$p"); done
  # Packages install without starting their services (the CUPS daemon among them): the
  # tests that print run a cupsd of their own, and a machine's printers stay its owner's.
  policy=""
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    policy=/usr/sbin/policy-rc.d
    printf '#!/bin/sh\nexit 101\n' | $sudo_cmd tee "$policy" >/dev/null
    $sudo_cmd chmod 755 "$policy"
  fi
  rc=0
  [ ${#list[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -q --no-install-recommends "${list[@]}" || rc=$?
  [ -z "$policy" ] || $sudo_cmd rm -f "$policy"
  exit $rc
fi
