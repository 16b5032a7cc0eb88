#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# Checks what a desktop needs from an installed program: the program, its
# menu entry, its AppStream description, its icons and its manual page.
# Given a build folder, installs it into a temporary prefix first.
# Usage: check_install.sh BUILD-DIR | check_install.sh --installed PREFIX
set -euo pipefail

id=io.github.trelvane.FactorTrelvane
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$1" = --installed ]; then
  prefix=$2
else
  prefix=$scratch/prefix
  cmake --install "$1" --prefix "$prefix" >/dev/null
fi

[ -x "$prefix/bin/factor-trelvane" ] || fail "bin/factor-trelvane is missing"

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$desktop" ] || fail "the desktop entry is missing"
[ -f "$metainfo" ] || fail "the metainfo is missing"
grep -qx "Exec=factor-trelvane" "$desktop" || fail "the desktop entry does not start factor-trelvane"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry's icon is not $id"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
  || fail "the metainfo does not launch $id.desktop"

# Big-endian number of `count` bytes at `offset` in a file.
number() { od -An -tu1 -j "$2" -N "$3" "$1" | awk '{ n = 0; for (i = 1; i <= NF; i++) n = n * 256 + $i; print n }'; }

for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [ -f "$png" ] || fail "the ${size}x$size icon is missing"
  [ "$(number "$png" 16 4)x$(number "$png" 20 4)" = "${size}x$size" ] || fail "$png is not ${size}x$size"
done
# The two drawings are palette images of at most 16 colours.
for size in 16 32; do
  png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [ "$(number "$png" 25 1)" = 3 ] || fail "the ${size}x$size icon is not a palette image"
  [ "$(od -An -c -j 37 -N 4 "$png" | tr -d ' ')" = PLTE ] || fail "the ${size}x$size icon has no palette"
  [ "$(number "$png" 33 4)" -le 48 ] || fail "the ${size}x$size icon has more than 16 colours"
done

# The scalable drawing is well-formed SVG that renders.
svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
[ -f "$svg" ] || fail "the scalable icon is missing"
xmllint --noout "$svg" || fail "the scalable icon is not well-formed XML"
[ "$(xmllint --xpath 'local-name(/*)' "$svg")" = svg ] || fail "the scalable icon is not an SVG drawing"
rsvg-convert --width 64 --height 64 --output "$scratch/rendered.png" "$svg" || fail "the scalable icon does not render"

# The manual page formats without a warning; a package holds it compressed.
manpages=("$prefix"/share/man/man1/factor-trelvane.1*)
manpage=${manpages[0]}
[ -e "$manpage" ] || fail "the manual page is missing"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manpage" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"

desktop-file-validate "$desktop" || fail "desktop-file-validate found errors"
# The project has no public home yet. AppStream 1.0 warns of the missing
# homepage, older releases do not know that check: the warning is lowered
# only where the plain validation fails.
appstreamcli validate --no-net "$metainfo" \
  || appstreamcli validate --no-net --override=url-homepage-missing=info "$metainfo" \
  || fail "appstreamcli found errors"
echo "install: all checks passed"
