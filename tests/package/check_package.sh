#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# Checks the Debian packages that tools/debian-package made, natively or for
# another architecture: that the binary package declares what it needs to
# run, carries the program, built for its architecture, its desktop files
# and its documents, that the program is hardened, that the build log shows
# every flag, and that Debian's package checker accepts the source and
# binary packages.
# Usage: check_package.sh PACKAGE-DIR
set -euo pipefail

dir=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

deb='' dbgsym=''
for file in "$dir"/*.deb; do
  if [ "$(dpkg-deb -f "$file" Section)" = debug ]; then dbgsym=$file; else deb=$file; fi
done
[ -n "$deb" ] || fail "no binary package in $dir"
[ -n "$dbgsym" ] || fail "no debug symbols package in $dir"
package=$(dpkg-deb -f "$deb" Package)
arch=$(dpkg-deb -f "$deb" Architecture)
multiarch=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
# Whether a comma-separated package list names a package.
names() { grep -qE "(^|, )$2( |,|$)" <<<"$1"; }
# The installed package of the package's architecture that holds a library
# file, or nothing.
holder() { { dpkg -S "*/$multiarch/$1" 2>/dev/null || true; } | head -n1 | cut -d: -f1; }

# The packages holding the Qt libraries on this system: their names change
# between releases (libqt6core6, libqt6core6t64).
for library in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
  holder=$(holder "$library")
  [ -n "$holder" ] || fail "no installed package holds $library"
  names "$depends" "$holder" || fail "Depends lacks $holder, which holds $library"
done
for name in qt6-qpa-plugins libc6; do
  names "$depends" "$name" || fail "Depends lacks $name"
done
# Built with the event gate, it holds only for the Qt it was built with: the
# exact ABI that Qt's core library package provides here.
if grep -qs "^TRELVANE_EVENT_GATE:INTERNAL=ON" "$dir"/source/obj-*/CMakeCache.txt; then
  core=$(holder libQt6Core.so.6)
  abi=$(dpkg-query -W -f='${Provides}' "$core:$arch" | tr ',' '\n' | { grep -E 'abi \(= ' || true; } | sed 's/^ *//' | head -n1)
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
            "usr/share/doc/$package/copyright" \
            "usr/share/doc/$package/changelog.gz" \
            "usr/share/doc/$package/README.md.gz"; do
  grep -q "\./$file\$" <<<"$contents" || fail "the package lacks /$file"
done
# The debug symbols of the program, found by its build ID.
dpkg-deb -x "$deb" "$out/root"
build_id=$(readelf -n "$out/root/usr/bin/factor-trelvane" | sed -n 's/^ *Build ID: //p')
[ -n "$build_id" ] || fail "the program has no build ID"
grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug$" <<<"$(dpkg-deb -c "$dbgsym")" \
  || fail "the debug symbols package lacks the program's symbols"

# The changelog's latest entry is this version.
version=$(dpkg-deb -f "$deb" Version)
zcat "$out/root/usr/share/doc/$package/changelog.gz" | head -n1 | grep -qF "$package ($version)" \
  || fail "the changelog does not start with version $version"

# Hardened as Debian hardens every program: every property that the
# release's full hardening flags give an empty program built with them (the
# C library's start-up code can withhold control-flow protection). Fortify
# leaves calls it can prove safe unchecked, so it is not required here.
# The empty program is built for the package's architecture, as the package
# was, so the program must be of the same machine.
flags() { DEB_HOST_ARCH=$arch DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
compiler=c++
[ "$arch" = "$(dpkg --print-architecture)" ] || compiler=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)-g++
echo 'int main() {}' >"$out/empty.cpp"
# shellcheck disable=SC2046 # each flag a word
"$compiler" $(flags CPPFLAGS) $(flags CXXFLAGS) $(flags LDFLAGS) "$out/empty.cpp" -o "$out/empty"
machine() { readelf -h "$1" | sed -n 's/^ *Machine: *//p'; }
built_for=$(machine "$out/root/usr/bin/factor-trelvane")
[ "$built_for" = "$(machine "$out/empty")" ] ||
  fail "the program is built for $built_for, not $arch ($(machine "$out/empty"))"
echo "machine: $built_for"
given=$(hardening-check "$out/empty" || true)
skip=(--nofortify)
grep -q "Control flow integrity: no" <<<"$given" && skip+=(--nocfprotection)
grep -q "Branch Protection: no" <<<"$given" && skip+=(--nobranchprotection)
hardening-check "${skip[@]}" "$out/root/usr/bin/factor-trelvane" || fail "the program lacks a hardening feature"
# Every flag reached every compiler and linker call. moc asks the compiler
# for its predefined macros with a call that compiles nothing, which blhc
# takes for a compilation when the compiler is named for its target.
blhc --bindnow --ignore-line '\S+ (-\S+ )*-dM -E -c \S+/CMakeCXXCompilerABI\.cpp .*' "$dir/build.log" ||
  fail "blhc finds flags missing from the build"

# Debian's package checker: no error and no warning that the package does
# not override with its reason, on the source and the binary packages.
if ! lintian --fail-on error,warning "$dir"/*.changes >"$out/lintian.log" 2>&1; then
  cat "$out/lintian.log" >&2
  fail "lintian rejects the packages"
fi

# apt can resolve what it needs (a dry run: nothing is installed). Reinstall,
# so that apt plans the install even where this version is installed already.
apt-get install --simulate --reinstall "$(realpath "$deb")" >"$out/apt.log" 2>&1 || { cat "$out/apt.log" >&2; fail "apt cannot install the package"; }
grep -qE "^Inst $package(:$arch)? " "$out/apt.log" || { cat "$out/apt.log" >&2; fail "apt would not install the package"; }
echo "package: all checks passed"
