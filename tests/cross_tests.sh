#!/usr/bin/env bash
# Builds the search's tests and the event gate's test for another
# architecture with its cross compiler, and runs them there under qemu's user
# emulation: what does not need a display server or a desktop session.
# Usage: cross_tests.sh ARCH BUILD-DIR
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: cross_tests.sh ARCH BUILD-DIR" >&2; exit 2; }
arch=$1 build=$2
here=$(cd "$(dirname "$0")/.." && pwd)
triplet=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
cpu=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
# qemu names the 32-bit x86 processors after the first of them.
case "$cpu" in i?86) qemu=qemu-i386-static ;; *) qemu=qemu-$cpu-static ;; esac
emulator=$(command -v "$qemu") || { echo "FAIL: no $qemu to run $arch programs" >&2; exit 1; }

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="$cpu" \
  -DCMAKE_CXX_COMPILER="$triplet-g++" -DPKG_CONFIG_EXECUTABLE="/usr/bin/$triplet-pkg-config" \
  -DQT_HOST_PATH=/usr \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator"
cmake --build "$build" -j "$(nproc)" --target tst_divisor_search tst_event_gate
# An emulated processor is many times slower: a test function may take far
# longer than Qt Test's five minutes.
QTEST_FUNCTION_TIMEOUT=3600000 ctest --test-dir "$build" --output-on-failure --timeout 3600 \
  -R '^(divisor_search|event_gate|event_gate_no_glib)$'
