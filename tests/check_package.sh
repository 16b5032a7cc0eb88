#!/usr/bin/env bash
# Builds the Debian package from a build and checks that it declares what it
# needs to run and carries the program and its desktop files.
# Usage: check_package.sh BUILD-DIR
set -euo pipefail

build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$out"/*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins libc6; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package"
done

# Built with the event gate, it holds only for the Qt it was built with.
if grep -q "^TRELVANE_EVENT_GATE:INTERNAL=ON" "$build/CMakeCache.txt"; then
  grep -qE "(^|, )qt6-base-abi \(= 6\.[0-9]+\.[0-9]+\)" <<<"$depends" || fail "Depends lacks the exact qt6-base-abi"
fi
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -qE "(^|, )qt6-wayland( |,|$)" <<<"$recommends" || fail "Recommends lacks qt6-wayland"

contents=$(dpkg-deb -c "$deb")
for file in usr/bin/factor-trelvane \
            usr/share/applications/io.github.trelvane.FactorTrelvane.desktop \
            usr/share/metainfo/io.github.trelvane.FactorTrelvane.metainfo.xml \
            usr/share/icons/hicolor/256x256/apps/io.github.trelvane.FactorTrelvane.png \
            usr/share/icons/hicolor/scalable/apps/io.github.trelvane.FactorTrelvane.svg; do
  grep -q "\./$file\$" <<<"$contents" || fail "the package lacks /$file"
done
# apt can resolve what it needs (a dry run: nothing is installed).
apt-get install --simulate "$deb" >"$out/apt.log" 2>&1 || { cat "$out/apt.log" >&2; fail "apt cannot install the package"; }
grep -q "^Inst factor-trelvane " "$out/apt.log" || { cat "$out/apt.log" >&2; fail "apt would not install the package"; }
echo "package: all checks passed"
