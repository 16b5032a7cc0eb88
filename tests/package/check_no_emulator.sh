#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# Fails where this machine runs programs of another architecture: there a
# cross-build that runs a program it built for that architecture would pass
# unseen, under an emulator registered with the kernel, or natively where a
# 64-bit kernel runs its processor's 32-bit programs. Debian's cross
# builders run neither. Tried with an empty program built by the
# architecture's cross compiler.
# Usage: check_no_emulator.sh ARCH
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: check_no_emulator.sh ARCH" >&2; exit 2; }
arch=$1
compiler=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)-gcc
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
echo 'int main(void) { return 0; }' >"$scratch/empty.c"
"$compiler" "$scratch/empty.c" -o "$scratch/empty"
if "$scratch/empty" 2>/dev/null; then
  echo "FAIL: this machine runs $arch programs (its kernel runs them itself, or an emulator is registered with it), so a cross-build for $arch would not show a program built for $arch run at build time" >&2
  exit 1
fi
echo "no emulator: this machine does not run $arch programs"
