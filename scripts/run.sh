#!/bin/bash
# Installs what is missing, builds the optimised Windows program (the release preset) and
# starts it under Wine.
# Arguments are handed to the program (documents to open; "/p" before one prints it).
# Without a display (no $DISPLAY) it runs on a private Xvfb display.
set -u
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
cmake --preset release >/dev/null && cmake --build build/release --target product -j "$(nproc)" || exit 1
exe=build/release/bin/ZTDB30.exe
export TESSORY_BUILD_DIR=$PWD/build/release
if [ -z "${DISPLAY:-}" ]; then
  echo "There is no display (DISPLAY is not set): Tessory runs on a virtual display instead,"
  echo "through xvfb-run. To see it, take screenshots on that display, or run this script"
  echo "from a desktop session."
  exec xvfb-run -a -s "-screen 0 1024x768x24" cmake/wine-run.sh "$exe" "$@"
fi
exec cmake/wine-run.sh "$exe" "$@"
