#!/usr/bin/env bash
# Installs the binary package that tools/debian-package made on a minimal
# system of this machine's release, removes it and purges it, and checks
# that nothing is left behind and nothing failed, with Debian's piuparts.
# Needs root. Usage: check_piuparts.sh PACKAGE-DIR
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
deb=
for file in "$dir"/*.deb; do
  [ "$(dpkg-deb -f "$file" Section)" = debug ] || deb=$file
done
[ -n "$deb" ] || { echo "FAIL: no binary package in $dir" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "FAIL: piuparts needs root (it makes a system)" >&2; exit 1; }

release=$(. /etc/os-release && echo "$VERSION_CODENAME")
# shellcheck source=tools/debian-sources
. "$here/tools/debian-sources"
mapfile -t sources < <(debian_sources "$release")
extra=()
for line in "${sources[@]:1}"; do extra+=(--extra-repo "$line"); done

log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! piuparts --distribution "$release" --mirror "$mirror main" "${extra[@]}" \
     --no-upgrade-test "$deb" >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "FAIL: piuparts: see above" >&2
  exit 1
fi
grep "PASS" "$log" | tail -n1
