#!/usr/bin/env bash
# Builds the binary packages twice from this tree and checks that they come
# out the same to the byte. The second build runs in another folder, minutes
# later, in another time zone, with the umask most Debian users have and
# another locale. Usage: check_reproducible.sh
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build() {
  local out=$1 log=$2
  shift 2
  if ! env DEB_BUILD_OPTIONS=nocheck "$@" "$here/tools/debian-package" "$out" -b >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "FAIL: the build in $out failed" >&2
    exit 1
  fi
}
(umask 0022 && build "$work/first" "$work/first.log" TZ=UTC LC_ALL=C.UTF-8)
echo "first build done at $(date -u +%T)"
(umask 0002 && build "$work/second/in/a/longer/path" "$work/second.log" TZ='<+14>-14' LC_ALL=C)
echo "second build done at $(date -u +%T)"

status=0
for deb in "$work"/first/*.deb; do
  name=$(basename "$deb")
  other=$work/second/in/a/longer/path/$name
  sha256sum "$deb" "$other" | sed "s|$work/||"
  cmp -s "$deb" "$other" || { echo "FAIL: $name differs between the builds" >&2; status=1; }
done
[ "$status" -eq 0 ] && echo "reproducible: both builds gave the same packages"
exit "$status"
