#!/bin/bash
# Runs one Windows program under 32-bit Wine with the build tree's own prefix.
# The prefix is created once (under a lock, so parallel tests do not race), and a
# persistent wineserver keeps each later start cheap.
set -u
exe=$1; shift
build=${TESSORY_BUILD_DIR:-}
if [ -z "$build" ]; then
  d=$(cd "$(dirname "$exe")" && pwd)
  while [ "$d" != / ] && [ ! -f "$d/CMakeCache.txt" ]; do d=$(dirname "$d"); done
  build=$d
fi
# Window tests bring their own prefix (TESSORY_WINEPREFIX): Wine's desktop process is
# shared by everything on one wineserver and keeps the display of whoever started it.
export WINEPREFIX="${TESSORY_WINEPREFIX:-$build/wineprefix}" WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/.tessory-ready" ]; then
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.tessory-ready" ]; then
      # Ready only when wineboot succeeded: a half-made prefix is made again next time,
      # and what wineboot said is kept beside it.
      if ! wineboot -i >"$WINEPREFIX.boot.log" 2>&1; then
        echo "wine-run: could not make the Wine prefix $WINEPREFIX; wineboot said:" >&2
        cat "$WINEPREFIX.boot.log" >&2
        exit 1
      fi
      # A crash must end the program with an error code, never wait in a debugger dialog.
      wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      # No window manager runs under Xvfb: Wine draws window frames and captions itself.
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
      wineserver -w
      # Wine's own fonts (Marlett for caption buttons, MS Sans Serif for dialogs) are not
      # found in Debian's data folder by this Wine; the prefix's Fonts folder is searched.
      cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
      touch "$WINEPREFIX/.tessory-ready"
    fi
  ) 9>"$WINEPREFIX.lock" || exit 1
fi
wineserver -p60 >/dev/null 2>&1
# Wine's own helper processes (services, explorer) inherit the first program's handles
# and outlive it; give them a file, not the caller's pipe, so the caller sees the end
# as soon as the program ends.
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
wine "$exe" "$@" >"$out" 2>&1 </dev/null
rc=$?
# Wine's own loader killed by a signal (a program's crash ends with a Windows exception code
# instead): seen rarely while many Wine processes start at once. Said, and run once more.
if [ $rc -eq 139 ]; then
  echo "wine-run: wine itself died of SIGSEGV running $exe; running it once more" >&2
  cat "$out" >&2
  wine "$exe" "$@" >"$out" 2>&1 </dev/null
  rc=$?
fi
cat "$out"
rm -f "$out"
exit $rc
