#!/usr/bin/env bash
# Runs the Windows build of stockvane-cli under Wine on a small demo market and compares every
# command with the Linux build: the printed output and messages (CR aside, as the Windows
# console ends lines with CR LF), the exit status, and the bytes of every file written.
#   wine_cli_test.sh LINUX_BIN WINDOWS_BIN YAHOO_DIR
# Exits 77 without running anything where Wine is not installed.
set -euo pipefail
linux_bin=$(realpath "$1")
windows_bin=$(realpath "$2")
yahoo=$(realpath "$3")

wine=$(command -v wine64 || command -v wine || true)
[ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
if [ -z "$wine" ]; then
  echo "wine-cli: Wine is not installed (scripts/install-deps installs wine64)" >&2
  exit 77
fi
wineserver=$(command -v wineserver || true)
[ -x /usr/lib/wine/wineserver64 ] && wineserver=/usr/lib/wine/wineserver64

scratch=$(mktemp -d)
# A Wine prefix, home and settings of the test's own: the user's are never read or changed.
export WINEPREFIX="$scratch/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY STOCKVANE_HOME
mkdir -p "$HOME"
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
"$wine" wineboot --init >/dev/null 2>&1
# One server for every run, rather than one started and stopped per command: the one the
# prefix's set-up started ends first.
"$wineserver" -w
"$wineserver" -p

# The market: a Friday's prices of a few dozen shares, one folder for each build.
"$linux_bin/stockvane-priceserver" demo --db "$scratch/market.db" --shares 30 \
  --end-date 2026-12-11 >/dev/null
"$linux_bin/stockvane-priceserver" export --db "$scratch/market.db" --back 0 \
  --out "$scratch/stockvane.dat" >/dev/null
for side in linux windows; do
  mkdir -p "$scratch/$side"
  cp "$scratch/stockvane.dat" "$scratch/$side/"
  cp "$yahoo/lloy-l-current-2019-2020.csv" "$yahoo/msft-legacy-dmonyy-2003.csv" "$scratch/$side/"
done
# A share with enough prices for the searches to find something (the first line is the
# list's title, the second the category average).
share=
for name in $(cd "$scratch/linux" && "$linux_bin/stockvane-cli" shares | sed 1,2d); do
  best=$(cd "$scratch/linux" && "$linux_bin/stockvane-cli" optimise --share "$name" --measure avg |
    sed -n 3p)
  if [[ "$best" == Maximum* ]]; then
    share=$name
    break
  fi
done
[ -n "$share" ] || { echo "wine-cli: no share of the demo market has a best pair" >&2; exit 1; }

failed=0
# Runs one command line in each build's folder and compares the two.
compare() {
  local side out status
  for side in linux windows; do
    out="$scratch/out-$side"
    status=0
    if [ "$side" = linux ]; then
      (cd "$scratch/linux" && "$linux_bin/stockvane-cli" "$@") >"$out.1" 2>"$out.2" || status=$?
    else
      (cd "$scratch/windows" && "$wine" "$windows_bin/stockvane-cli.exe" "$@") \
        >"$out.1" 2>"$out.2" || status=$?
    fi
    tr -d '\r' <"$out.1" >"$out.1n"
    tr -d '\r' <"$out.2" >"$out.2n"
    echo "$status" >"$out.status"
  done
  local stream
  for stream in 1n 2n status; do
    if ! cmp -s "$scratch/out-linux.$stream" "$scratch/out-windows.$stream"; then
      echo "wine-cli: stockvane-cli $*: the Windows build differs (${stream%n}):" >&2
      diff "$scratch/out-linux.$stream" "$scratch/out-windows.$stream" | head -20 >&2 || true
      failed=1
    fi
  done
}

compare --version
compare --file missing.dat shares
compare nonsense
for command in shares averages movers highs-lows recent delisted portfolio demo-portfolio \
  backtest optimise; do
  compare "$command" --help
done
compare shares
compare shares --format csv --scope 2
compare averages
compare averages --no-crossing --format csv
compare averages --exp --rising
compare movers --period month
compare movers --from 2026-11-02 --to 2026-12-11 --format csv
compare highs-lows --within 5 --months 3
compare recent --days 200
compare delisted
compare demo-portfolio demo.dat --holdings 8
compare portfolio demo.dat
compare portfolio demo.dat --sort 9 --descending --out demo.csv
compare backtest --share "$share"
compare backtest --share "$share" --spread --direction long --stats
compare backtest
compare backtest --yahoo lloy-l-current-2019-2020.csv
compare backtest --yahoo msft-legacy-dmonyy-2003.csv
compare optimise --share "$share" --measure avg --map map.png
compare optimise --yahoo lloy-l-current-2019-2020.csv --measure overall

# Files are written the same on both, CR LF and code page included.
for file in demo.dat demo.bak demo.csv map.png; do
  if [ -e "$scratch/linux/$file" ] || [ -e "$scratch/windows/$file" ]; then
    if ! cmp "$scratch/linux/$file" "$scratch/windows/$file" >&2; then
      echo "wine-cli: $file differs between the builds" >&2
      failed=1
    fi
  fi
done
[ -e "$scratch/linux/demo.csv" ] || { echo "wine-cli: portfolio --out wrote nothing" >&2; failed=1; }

# The top help tells each system's own facts about the Stockvane folder.
"$wine" "$windows_bin/stockvane-cli.exe" --help >"$scratch/help" 2>&1 || failed=1
if ! grep -q '%USERPROFILE%\\Stockvane' "$scratch/help" ||
  grep -q -e '~/Stockvane' -e 'window last used' "$scratch/help"; then
  echo "wine-cli: the Windows --help does not tell where the Windows build looks:" >&2
  cat "$scratch/help" >&2
  failed=1
fi

[ "$failed" -eq 0 ] && echo "wine-cli: the Windows stockvane-cli matches the Linux one"
exit "$failed"
