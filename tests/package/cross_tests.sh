#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# Builds the search's tests and the event gate's test for another
# architecture with its cross compiler, and runs them there under qemu's user
# emulation: what does not need a display server or a desktop session. Fails
# unless every one of them ran and passed. The functions of the search's
# test named after the build folder are left out, and it says so.
# Usage: cross_tests.sh ARCH BUILD-DIR [FUNCTION...]
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: cross_tests.sh ARCH BUILD-DIR [FUNCTION...]" >&2; exit 2; }
arch=$1 build=$2
shift 2
left_out=("$@")
here=$(cd "$(dirname "$0")/../.." && pwd)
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
export QTEST_FUNCTION_TIMEOUT=3600000
[ ${#left_out[@]} -eq 0 ] || tests=(event_gate event_gate_no_glib)
pattern="^($(IFS='|'; echo "${tests[*]}"))\$"
ctest --test-dir "$build" --output-on-failure --timeout 3600 --no-tests=error -R "$pattern"
[ ${#left_out[@]} -gt 0 ] || exit 0

# The search's test, but for the functions left out, each of which it must have.
program=$(realpath "$build")/tests/in_process/tst_divisor_search
functions=$("$emulator" "$program" -functions | sed 's/()$//')
for function in "${left_out[@]}"; do
  grep -qxF "$function" <<<"$functions" || { echo "FAIL: the search's test has no function $function" >&2; exit 1; }
done
mapfile -t kept < <(grep -vxF -f <(printf '%s\n' "${left_out[@]}") <<<"$functions")
"$emulator" "$program" "${kept[@]}"
echo "LEFT OUT of the search's test under emulation: ${left_out[*]}"
