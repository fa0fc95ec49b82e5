#!/bin/bash
# Installs what is missing, builds the optimised Windows program (the release preset) and
# starts it under Wine.
# Arguments are handed to the program (documents to open, a foreign file such as a CSV as a
# new database; "/p" before one prints it); without any, the shipped sample CSV is opened.
# TESSORY_JOBS limits the build's parallel jobs (all cores when unset).
# Without a display (no $DISPLAY) it runs on a private Xvfb display.
set -u
# Files are named to the program by their Windows paths (drive Z: is the root); a relative
# name is taken from where the script was started.
args=()
for a in "$@"; do
  if [ -f "$a" ]; then
    full=$(realpath "$a")
    args+=("Z:${full//\//\\}")
  else
    args+=("$a")
  fi
done
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
cmake --preset release >/dev/null &&
  cmake --build build/release --target product -j "${TESSORY_JOBS:-$(nproc)}" || exit 1
exe=build/release/bin/ZTDB30.exe
export TESSORY_BUILD_DIR=$PWD/build/release
# Without a document the shipped sample is opened from a copy in build/release/samples, so
# that the database converted from it is made there and not in the source tree.
if [ ${#args[@]} -eq 0 ]; then
  mkdir -p build/release/samples &&
    cp exchange/samples/contacts.csv build/release/samples/contacts.csv || exit 1
  args=("Z:${PWD//\//\\}\\build\\release\\samples\\contacts.csv")
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "There is no display (DISPLAY is not set): Tessory runs on a virtual display instead,"
  echo "through xvfb-run. To see it, take screenshots on that display, or run this script"
  echo "from a desktop session."
  exec xvfb-run -a -s "-screen 0 1024x768x24" cmake/wine-run.sh "$exe" "${args[@]}"
fi
exec cmake/wine-run.sh "$exe" "${args[@]}"
