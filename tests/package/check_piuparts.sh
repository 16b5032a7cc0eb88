#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# Installs the binary package that tools/debian-package made on a minimal
# system of this machine's release, removes it and purges it, and checks
# that nothing is left behind and nothing failed, with Debian's piuparts.
# Its system reads the archive as tools/in-debian's do: a Release file past
# its Valid-Until date (testing's expire within days) is still read.
# Making a system needs root: it runs through sudo where this is not root.
# Where neither works it runs nothing, says so and how to run it, and exits
# 77. Usage: check_piuparts.sh PACKAGE-DIR
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$1
deb=
for file in "$dir"/*.deb; do
  [ "$(dpkg-deb -f "$file" Section)" = debug ] || deb=$file
done
[ -n "$deb" ] || { echo "FAIL: no binary package in $dir" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  "$here/tools/as-root" --can && exec "$here/tools/as-root" "$0" "$@"
  echo "NOT RUN: piuparts (the install, removal and purge of the package on a minimal system): it makes a system, which needs root, and this is not root and may not use sudo. As root, run: $here/tests/package/check_piuparts.sh $(realpath "$dir")" >&2
  exit 77
fi
"$here/tools/install-deps" piuparts

release=$(. /etc/os-release && echo "$VERSION_CODENAME")
# shellcheck source=tools/debian-sources
. "$here/tools/debian-sources"
mapfile -t sources < <(debian_sources "$release")
extra=()
for line in "${sources[@]:1}"; do extra+=(--extra-repo "$line"); done

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! piuparts --distribution "$release" --mirror "$mirror main" "${extra[@]}" \
     --no-check-valid-until --no-upgrade-test "$deb" >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "FAIL: piuparts: see above" >&2
  exit 1
fi
grep "PASS" "$log" | tail -n1
