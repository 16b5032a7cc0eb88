#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# Fails where this machine runs programs of another architecture: there a
# cross-build that runs a program it built for that architecture would pass
# unseen, under an emulator registered with the kernel, or natively where a
# 64-bit kernel runs its processor's 32-bit programs. Debian's cross
# builders run neither. Tried with a program built by the architecture's
# cross compiler, which waits while the file it runs from is read in
# /proc: an emulator is what the kernel runs instead of it.
# With --native-ok, a kernel that runs the architecture's programs itself
# passes, saying what goes unseen there; an emulator still fails.
# Usage: check_no_emulator.sh [--native-ok] ARCH
set -euo pipefail

usage="usage: check_no_emulator.sh [--native-ok] ARCH"
native_ok=
[ "${1:-}" != --native-ok ] || { native_ok=yes; shift; }
[ $# -eq 1 ] || { echo "$usage" >&2; exit 2; }
arch=$1
# The C++ compiler, which a cross builder and make test's packages both have.
compiler=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)-g++
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat >"$scratch/waits.cpp" <<'C'
#include <unistd.h>
// Tells that it runs, then waits for its input to end.
int main() {
    char c;
    if (write(1, "r", 1) != 1)
        return 1;
    while (read(0, &c, 1) > 0) {
    }
    return 0;
}
C
"$compiler" "$scratch/waits.cpp" -o "$scratch/waits"
# Its output and input are pipes of their own, opened in the same order on
# both ends.
mkfifo "$scratch/in" "$scratch/out"
"$scratch/waits" <"$scratch/in" >"$scratch/out" 2>/dev/null &
pid=$!
exec 3>"$scratch/in" 4<"$scratch/out"
ran=
read -r -n 1 ran <&4 || true
# The kernel gives the program's path resolved, so it is compared with the
# program's resolved path: TMPDIR or /tmp may lie behind a symbolic link.
runs_as=
[ "$ran" != r ] || runs_as=$(readlink "/proc/$pid/exe" || true)
program=$(realpath "$scratch/waits")
exec 3>&- 4<&-
wait "$pid" || true
if [ "$ran" != r ]; then
  echo "no emulator: this machine does not run $arch programs"
elif [ "$runs_as" != "$program" ]; then
  echo "FAIL: an emulator registered with the kernel runs $arch programs here ($runs_as), so a cross-build for $arch would not show a program built for $arch run at build time" >&2
  exit 1
elif [ -z "$native_ok" ]; then
  echo "FAIL: this machine's kernel runs $arch programs itself, so a cross-build for $arch would not show a program built for $arch run at build time" >&2
  exit 1
else
  echo "no emulator: this machine's kernel runs $arch programs itself, and no emulator is registered for them; a program built for $arch that a cross-build ran at build time would go unseen here"
fi
