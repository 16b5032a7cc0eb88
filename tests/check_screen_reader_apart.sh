#!/usr/bin/env bash
# The screen reader check twice at once, each on an X server of its own,
# beside a process named orca that neither started, as a user's own screen
# reader would be: both pass, and that process still runs after them.
# Usage: check_screen_reader_apart.sh PROGRAM
set -euo pipefail

program=$1
tests=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
other=
cleanup() {
  [ -n "$other" ] && kill "$other" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Orca finds other Orcas by process name, which is the program file's.
cp "$(command -v sleep)" "$work/orca"
"$work/orca" 3600 &
other=$!

check() { "$tests/../tools/with-xvfb" "$tests/check_screen_reader.sh" "$program" >"$work/$1.log" 2>&1; }
check first &
first=$!
check second &
second=$!
set +e
wait "$first"
first_status=$?
wait "$second"
second_status=$?
set -e

for run in first second; do
  echo "--- the $run check:"
  cat "$work/$run.log"
done
if [ "$first_status" -eq 77 ] || [ "$second_status" -eq 77 ]; then
  exit 77
fi
status=0
if [ "$(cat "/proc/$other/comm" 2>/dev/null)" != orca ]; then
  echo "check_screen_reader_apart: the process named orca that the checks did not start was ended"
  status=1
fi
[ "$first_status" -eq 0 ] && [ "$second_status" -eq 0 ] || status=1
exit $status
