#!/usr/bin/env bash
# Builds the Debian package from the build folder, unpacks it into a scratch root and runs the
# installed programs from there; checks that the desktop entry, icon, man pages and the
# server's unit are in the package and that its dependencies were computed; that lintian
# (where installed) and appstreamcli find nothing to complain of; and that installing and
# removing the package leaves no enable link of the server's unit behind.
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
# The window answers --help and --version without a display, as from a terminal over ssh.
headless=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
"${headless[@]}" "$prefix/bin/stockvane" --version | grep -q '^Stockvane [0-9]'
help=$("${headless[@]}" "$prefix/bin/stockvane" --help)
grep -q -- '--folder <DIR>' <<<"$help"
for file in share/applications/stockvane.desktop \
            share/metainfo/com.brackenly.stockvane.metainfo.xml \
            share/icons/hicolor/scalable/apps/stockvane.svg share/man/man1/stockvane-cli.1.gz \
            share/man/man1/stockvane-priceserver.1.gz share/man/man1/stockvane.1.gz \
            share/doc/stockvane/copyright share/doc/stockvane/changelog.gz; do
  test -f "$prefix/$file" || { echo "missing $file" >&2; exit 1; }
done
find "$scratch/root" -name stockvane-priceserver.service | grep -q .
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6'
dpkg-deb -f "$deb" Recommends | grep -q 'bash-completion'
# The window opens no files: the desktop entry passes none.
grep -qx 'Exec=stockvane' "$prefix/share/applications/stockvane.desktop"

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic \
    "$prefix/share/metainfo/com.brackenly.stockvane.metainfo.xml" >"$scratch/appstream" 2>&1 ||
    { cat "$scratch/appstream" >&2; exit 1; }
fi
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$scratch/lintian" 2>&1 ||
    { cat "$scratch/lintian" >&2; exit 1; }
else
  echo "lintian is not installed: the package is not checked with it"
fi

# Install into a dpkg root of its own (maintainer scripts run outside it, told of it by
# $DPKG_ROOT), enable the server's unit as systemctl enable does, then remove the package:
# the enable link must go with it.
target="$scratch/target"
mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates" "$target/var/log"
touch "$target/var/lib/dpkg/status" "$target/var/lib/dpkg/available"
dpkg_target=(dpkg --root="$target" --force-depends --force-not-root --force-script-chrootless
             --log=/dev/null)
"${dpkg_target[@]}" --install "$deb" >/dev/null
unit="$(cd "$target" && find . -name stockvane-priceserver.service -printf '/%P')"
wants="$target/etc/systemd/system/multi-user.target.wants"
mkdir -p "$wants"
ln -s "$unit" "$wants/stockvane-priceserver.service"
"${dpkg_target[@]}" --remove stockvane >/dev/null
if [ -L "$wants/stockvane-priceserver.service" ]; then
  echo "removing the package left the unit's enable link behind" >&2
  exit 1
fi
"${dpkg_target[@]}" --purge stockvane >/dev/null
echo "package ok: $(basename "$deb")"
