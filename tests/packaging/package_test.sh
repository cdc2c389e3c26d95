#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a scratch root and runs the
# installed programs from there; checks that the desktop entry, icon, man pages and the
# server's unit are in the package and that its dependencies were computed.
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb="$(ls "$scratch"/out/stockvane_*.deb)"
dpkg-deb -x "$deb" "$scratch/root"
prefix="$(find "$scratch/root" -path '*/bin/stockvane-cli' -printf '%h')/.."
"$prefix/bin/stockvane-cli" --version | grep -q '^stockvane-cli [0-9]'
"$prefix/bin/stockvane-priceserver" --help | grep -q 'stockvane-priceserver serve'
QT_QPA_PLATFORM=offscreen "$prefix/bin/stockvane" --version | grep -q '^Stockvane [0-9]'
for file in share/applications/stockvane.desktop share/metainfo/stockvane.metainfo.xml \
            share/icons/hicolor/scalable/apps/stockvane.svg share/man/man1/stockvane-cli.1 \
            share/man/man1/stockvane-priceserver.1 share/man/man1/stockvane.1; do
  test -f "$prefix/$file" || { echo "missing $file" >&2; exit 1; }
done
find "$scratch/root" -name stockvane-priceserver.service | grep -q .
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6'
echo "package ok: $(basename "$deb")"
