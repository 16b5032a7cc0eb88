#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# The screen reader check twice at once, each on an X server of its own,
# beside a process named orca that neither started, as a user's own screen
# reader would be: both pass, and that process still runs after them.
# Ctrl+C or a termination ends both checks, and this one, within seconds.
# Usage: check_screen_reader_apart.sh PROGRAM PROBE
set -euo pipefail

tests=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  trap "" INT TERM  # a second signal (an interrupt, then ctest's end) must not cut the clean-up short
  kill -TERM "${pids[@]}" 2>/dev/null || true
  wait || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Orca finds other Orcas by process name, which is the program file's. The
# decoy ends by itself after the longest the checks may take, should this
# script be killed before it can end it.
cp "$(command -v sleep)" "$work/orca"
"$work/orca" 700 2>"$work/orca.err" &
other=$!
pids+=("$other")
for _ in $(seq 50); do
  [ "$(cat "/proc/$other/comm" 2>/dev/null)" = orca ] && break
  sleep 0.1
done
if [ "$(cat "/proc/$other/comm" 2>/dev/null)" != orca ]; then
  echo "check_screen_reader_apart: no process named orca could be started here: $(cat "$work/orca.err"); skipped"
  exit 77
fi

for run in first second; do
  "$tests/../../tools/with-xvfb" "$tests/check_screen_reader.sh" "$@" >"$work/$run.log" 2>&1 &
  pids+=($!)
done
statuses=()
for pid in "${pids[@]:1}"; do
  status=0
  wait "$pid" || status=$?
  statuses+=("$status")
done

for run in first second; do
  echo "--- the $run check:"
  cat "$work/$run.log"
done
if [ "$(cat "/proc/$other/comm" 2>/dev/null)" != orca ]; then
  echo "check_screen_reader_apart: the process named orca that the checks did not start was ended"
  exit 1
fi
# A check skipped hides no failure of the other.
for status in "${statuses[@]}"; do
  [ "$status" -eq 0 ] || [ "$status" -eq 77 ] || exit 1
done
for status in "${statuses[@]}"; do
  [ "$status" -eq 0 ] || exit 77
done
