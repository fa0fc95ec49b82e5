#!/bin/bash
# Runs a command with a PDF printer of its own: a private CUPS daemon (configuration, spool
# and socket in a temporary folder, logs copied to DIR, listening on no network port) with
# two cups-pdf queues on Letter paper: "Tessory_PDF", the default, printing to the paper's
# edge, and "Tessory_PDF_Border", whose printable area leaves 18 points on every side. CUPS_SERVER tells the command (and Wine's 32-bit libcups)
# where it is. The daemon is stopped by its pid afterwards and its folder removed.
#
# usage: with-test-printer.sh DIR COMMAND [ARG...]     exit status: the command's
set -u
dir=$1; shift
if [ ! -x /usr/sbin/cupsd ] || [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
  echo "with-test-printer: cups-daemon and printer-driver-cups-pdf are not installed" >&2
  exit 2
fi
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
given=$(mkdir -p "$dir" && cd "$dir" && pwd)
# The filters run as the lp user and read the spool files and the PPD, so the daemon's tree
# lies in a folder anyone may pass through (a build tree may sit under a private one); its
# logs are copied back to DIR at the end.
dir=$(mktemp -d /tmp/tessory-cups.XXXXXX) || exit 2
chmod 755 "$dir"
mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state/certs" "$dir/log" "$dir/pdf"
chmod 755 "$dir/etc" "$dir/spool" "$dir/state"
chmod 1777 "$dir/spool/tmp" "$dir/pdf"
socket=$dir/cups.sock
cat >"$dir/etc/cupsd.conf" <<CONF
Listen $socket
Browsing No
DefaultAuthType None
WebInterface No
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
FileDevice No
CONF

/usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" &
pid=$!
stop() {
  kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$given/log" && cp -r "$dir/log" "$given/log" 2>/dev/null
  rm -rf "$dir"
}
trap stop EXIT
export CUPS_SERVER=$socket
for _ in $(seq 1 100); do
  [ -S "$socket" ] && lpstat -r >/dev/null 2>&1 && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! lpstat -r >/dev/null 2>&1; then
  echo "with-test-printer: the private CUPS daemon did not start:" >&2
  cat "$dir/log/error_log" >&2 2>/dev/null
  exit 2
fi
# (lpadmin warns that PPD drivers are deprecated; its output is kept for a failure.)
if ! lpadmin -p Tessory_PDF -E -v cups-pdf:/ -P "$ppd" -o PageSize=Letter >"$dir/log/lpadmin.txt" 2>&1 ||
   ! lpadmin -d Tessory_PDF >>"$dir/log/lpadmin.txt" 2>&1; then
  echo "with-test-printer: could not add the PDF queue:" >&2
  cat "$dir/log/lpadmin.txt" "$dir/log/error_log" >&2 2>/dev/null
  exit 2
fi
# The bordered queue: the same driver with the Letter page's printable area 18 18 594 774.
border_ppd=$dir/etc/ppd-border.ppd
sed 's|^\*ImageableArea Letter/US Letter: "0 0 612 792"|*ImageableArea Letter/US Letter: "18 18 594 774"|' \
  "$ppd" >"$border_ppd"
if ! grep -q '^\*ImageableArea Letter/US Letter: "18 18 594 774"' "$border_ppd" ||
   ! lpadmin -p Tessory_PDF_Border -E -v cups-pdf:/ -P "$border_ppd" -o PageSize=Letter \
       >>"$dir/log/lpadmin.txt" 2>&1; then
  echo "with-test-printer: could not add the bordered PDF queue:" >&2
  cat "$dir/log/lpadmin.txt" "$dir/log/error_log" >&2 2>/dev/null
  exit 2
fi
"$@"
