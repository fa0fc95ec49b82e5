#!/bin/bash
# Installs what is missing, then builds and runs every test of the native (ASan/UBSan),
# fuzz and Windows (Wine) builds, and builds the optimised Windows program (the release
# preset: the program's files and the engine benchmark, no tests), whose benchmark runs
# once on a few records. Exits non-zero when anything fails.
set -u
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
jobs=${TESSORY_JOBS:-$(nproc)}  # TESSORY_JOBS=4 on a shared machine
status=0
run_preset() {
  local preset=$1
  echo "=== $preset: configure and build"
  cmake --preset "$preset" >build/log-$preset.txt 2>&1 || { cat build/log-$preset.txt; return 1; }
  cmake --build --preset "$preset" -j "$jobs" >>build/log-$preset.txt 2>&1 || { tail -n 80 build/log-$preset.txt; return 1; }
  if [ "$preset" = win ]; then
    # Make the Wine prefix once, before the clock of any test starts.
    if ! cmake/wine-run.sh build/win/bin/type_sizes_test.exe --gtest_list_tests \
        >build/log-wineprefix.txt 2>&1; then
      echo "=== win: the Wine prefix could not be made:"
      cat build/log-wineprefix.txt
      return 1
    fi
  fi
  echo "=== $preset: test"
  # The first pass sees no printer, whatever this machine has (a CUPS server nobody runs).
  CUPS_SERVER=$PWD/build/no-printers.sock ctest --preset "$preset" -j "$jobs" \
    --output-on-failure || return 1
  if [ "$preset" = win ]; then
    # The window tests again, on a machine with a printer: a private CUPS daemon with a
    # PDF printer as the default, stopped when they end.
    echo "=== win: window tests with a PDF printer"
    tests/printing/with-test-printer.sh build/win/cups \
      ctest --preset win -L gui -j "$jobs" --output-on-failure
  fi
}
# The optimised program users run: built, and its engine benchmark run once, small, in the
# win build's Wine prefix (so no second prefix is made), so neither can rot.
build_release() {
  echo "=== release: configure and build"
  cmake --preset release >build/log-release.txt 2>&1 || { cat build/log-release.txt; return 1; }
  cmake --build --preset release -j "$jobs" >>build/log-release.txt 2>&1 ||
    { tail -n 80 build/log-release.txt; return 1; }
  echo "=== release: the engine benchmark, 20000 records"
  mkdir -p build/release/bench-smoke
  (cd build/release/bench-smoke &&
    TESSORY_BUILD_DIR=$PWD/../../win TESSORY_WINEPREFIX=$PWD/../../win/wineprefix \
      ../../../cmake/wine-run.sh ../bin/engine_bench_alone.exe 20000) || return 1
}
mkdir -p build
run_preset host || status=1
run_preset fuzz || status=1
export TESSORY_BUILD_DIR=$PWD/build/win
run_preset win || status=1
build_release || status=1
WINEPREFIX=$PWD/build/win/wineprefix wineserver -k 2>/dev/null
exit $status
