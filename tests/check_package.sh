#!/usr/bin/env bash
# Builds the Debian package from a build and checks that it declares what it
# needs to run, carries the program, its desktop files and its documents, and
# passes Debian's own package checker.
# Usage: check_package.sh BUILD-DIR
set -euo pipefail

build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$out"/*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
# Whether a comma-separated package list names a package.
names() { grep -qE "(^|, )$2( |,|$)" <<<"$1"; }
# The installed package that holds a library file, or nothing.
holder() { { dpkg -S "*/$1" 2>/dev/null || true; } | head -n1 | cut -d: -f1; }

# The packages holding the Qt libraries on this system: their names change
# between releases (libqt6core6, libqt6core6t64).
for library in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
  package=$(holder "$library")
  [ -n "$package" ] || fail "no installed package holds $library"
  names "$depends" "$package" || fail "Depends lacks $package, which holds $library"
done
for package in qt6-qpa-plugins libc6; do
  names "$depends" "$package" || fail "Depends lacks $package"
done

# Built with the event gate, it holds only for the Qt it was built with: the
# exact ABI that Qt's core library package provides here.
if grep -q "^TRELVANE_EVENT_GATE:INTERNAL=ON" "$build/CMakeCache.txt"; then
  core=$(holder libQt6Core.so.6)
  abi=$(dpkg-query -W -f='${Provides}' "$core" | tr ',' '\n' | { grep -E 'abi \(= ' || true; } | sed 's/^ *//' | head -n1)
  [ -n "$abi" ] || fail "$core provides no Qt ABI version"
  grep -qF "$abi" <<<"$depends" || fail "Depends lacks $abi"
fi
names "$recommends" qt6-wayland || fail "Recommends lacks qt6-wayland"

contents=$(dpkg-deb -c "$deb")
for file in usr/bin/factor-trelvane \
            usr/share/applications/io.github.trelvane.FactorTrelvane.desktop \
            usr/share/metainfo/io.github.trelvane.FactorTrelvane.metainfo.xml \
            usr/share/icons/hicolor/256x256/apps/io.github.trelvane.FactorTrelvane.png \
            usr/share/icons/hicolor/scalable/apps/io.github.trelvane.FactorTrelvane.svg \
            usr/share/man/man1/factor-trelvane.1.gz \
            usr/share/doc/factor-trelvane/copyright \
            usr/share/doc/factor-trelvane/changelog.gz; do
  grep -q "\./$file\$" <<<"$contents" || fail "the package lacks /$file"
done

# The changelog's latest entry is this version.
dpkg-deb -x "$deb" "$out/root"
version=$(dpkg-deb -f "$deb" Version)
zcat "$out/root/usr/share/doc/factor-trelvane/changelog.gz" | head -n1 | grep -qF "factor-trelvane ($version)" \
  || fail "the changelog does not start with version $version"

# Debian's package checker: no error and no warning that the package does
# not override with its reason.
if ! lintian --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1; then
  cat "$out/lintian.log" >&2
  fail "lintian rejects the package"
fi

# apt can resolve what it needs (a dry run: nothing is installed).
apt-get install --simulate "$deb" >"$out/apt.log" 2>&1 || { cat "$out/apt.log" >&2; fail "apt cannot install the package"; }
grep -q "^Inst factor-trelvane " "$out/apt.log" || { cat "$out/apt.log" >&2; fail "apt would not install the package"; }
echo "package: all checks passed"
