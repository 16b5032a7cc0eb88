#!/usr/bin/env bash
# Builds the search's tests and the event gate's test for another
# architecture with its cross compiler, and runs them there under qemu's user
# emulation: what does not need a display server or a desktop session. Fails
# unless every one of them ran and passed.
# Usage: cross_tests.sh ARCH BUILD-DIR
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: cross_tests.sh ARCH BUILD-DIR" >&2; exit 2; }
arch=$1 build=$2
here=$(cd "$(dirname "$0")/.." && pwd)
triplet=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
cpu=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_CPU 2>/dev/null)
# Debian's qemu-user-static names its emulators after qemu's targets, which
# differ from the GNU names of some processors.
case "$cpu" in
  i?86) target=i386 ;;
  arm*) target=arm ;;  # armhf and armel
  powerpc64le) target=ppc64le ;;
  powerpc64) target=ppc64 ;;
  powerpc) target=ppc ;;
  *) target=$cpu ;;
esac
emulator=$(command -v "qemu-$target-static") || { echo "FAIL: no qemu-$target-static to run $arch programs" >&2; exit 1; }

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="$cpu" \
  -DCMAKE_CXX_COMPILER="$triplet-g++" -DPKG_CONFIG_EXECUTABLE="/usr/bin/$triplet-pkg-config" \
  -DQT_HOST_PATH=/usr \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator"
tests=(divisor_search event_gate event_gate_no_glib)
cmake --build "$build" -j "$(nproc)" --target tst_divisor_search tst_event_gate
# Each test must be known by that name: ctest runs nothing, and passes,
# where a pattern matches no test.
for test in "${tests[@]}"; do
  ctest --test-dir "$build" -N -R "^$test\$" | grep -qx "Total Tests: 1" ||
    { echo "FAIL: the build has no test named $test" >&2; exit 1; }
done
# An emulated processor is many times slower: a test function may take far
# longer than Qt Test's five minutes.
pattern="^($(IFS='|'; echo "${tests[*]}"))\$"
QTEST_FUNCTION_TIMEOUT=3600000 ctest --test-dir "$build" --output-on-failure --timeout 3600 \
  --no-tests=error -R "$pattern"
