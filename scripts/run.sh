#!/bin/bash
# Installs what is missing, builds the Windows program and starts it under Wine.
set -u
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
cmake --preset win >/dev/null && cmake --build --preset win -j "$(nproc)" || exit 1
exe=build/win/bin/ZTDB30.exe
if [ ! -f "$exe" ]; then
  echo "Tessory is not runnable yet: the application shell (ZTDB30.exe) has not been built."
  echo "The libraries it will load are in build/win/bin."
  exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "There is no display to show Tessory on (DISPLAY is not set)."
  echo "To run it on a virtual display instead:"
  echo "    xvfb-run -a -s '-screen 0 1024x768x24' bash scripts/run.sh"
  echo "(xvfb-run comes with the xvfb package; take screenshots with"
  echo " 'import -window root shot.png' on the same DISPLAY.)"
  exit 1
fi
export TESSORY_BUILD_DIR=$PWD/build/win
exec cmake/wine-run.sh "$exe" "$@"
