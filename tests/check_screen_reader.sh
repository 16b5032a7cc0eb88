#!/usr/bin/env bash
# Drives the program by keyboard under the Orca screen reader and checks what
# Orca says: each run's result, the return to Factor mode, the whole number
# in the entry box, and a program that stays responsive to Orca's requests
# as the user moves by word. Orca logs every utterance as "SPEECH OUTPUT"
# even with no sound device. Runs on a private X server (tools/with-xvfb),
# in a private D-Bus session with its own accessibility bus.
# Usage: check_screen_reader.sh PROGRAM
set -euo pipefail

program=$1
for tool in orca dbus-run-session openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "check_screen_reader: $tool is not installed; skipped"; exit 77; }
done
launcher=
for dir in /usr/libexec /usr/lib/at-spi2-core; do
  [ -x "$dir/at-spi-bus-launcher" ] && launcher=$dir/at-spi-bus-launcher
done
[ -n "$launcher" ] || { echo "check_screen_reader: at-spi-bus-launcher is not installed; skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_RUNTIME_DIR=$work/run GSETTINGS_BACKEND=memory
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The session: everything it starts ends with it.
session() {
  set -euo pipefail
  "$launcher" --launch-immediately &
  openbox >/dev/null 2>&1 &
  orca --replace -u "$work/prefs" --debug-file "$work/orca.log" >"$work/orca.out" 2>&1 &
  local orca_pid=$!
  # Orca is ready once it is on the accessibility bus.
  for _ in $(seq 60); do
    /usr/bin/python3 -c 'import pyatspi, sys
sys.exit(not any(a is not None and a.name == "orca" for a in pyatspi.Registry.getDesktop(0)))' 2>/dev/null && break
    sleep 0.5
  done
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 "$program" 2>"$work/program.err" &
  local program_pid=$!
  local window
  window=$(xdotool search --sync --name "^Factor Trelvane$" | head -n 1)
  xdotool windowactivate --sync "$window"
  sleep 2

  key() { xdotool key "$@"; sleep 0.4; }
  type_text() { xdotool type --delay 60 "$1"; sleep 0.4; }
  clear_entry() { key End; for _ in $(seq 9); do xdotool key BackSpace; done; sleep 0.4; }

  # A Factor run.
  type_text 12; key Return; sleep 2
  # Prime, chosen with Right on the mode buttons: its verdict, then the
  # number read whole as the focus comes back to it.
  key Tab; key Tab; key Right; key shift+Tab; key shift+Tab
  # The window's title says Prime until the run ends, which takes seconds in
  # a sanitizer build.
  clear_entry; type_text 999999937; key Return
  timeout 120 xdotool search --sync --name "^Factor Trelvane$" >/dev/null || true
  sleep 2
  # Stopped with Esc just after it starts.
  xdotool key Return; sleep 0.05; xdotool key Escape; sleep 3
  # Moving by word and to either end, then a run that shows the program
  # took in every key.
  clear_entry; type_text 12
  key ctrl+Left; key ctrl+Right; key Home; key End
  type_text 3; key Return; sleep 2
  key Tab; sleep 1
  # Orca writes its log out as it ends, which it cannot while it waits for
  # an answer from a program that hangs: the program ends first.
  ps -o pid,stat,time,args -p "$program_pid" >"$work/program.ps" || true
  kill "$program_pid" 2>/dev/null || true
  sleep 1
  kill -INT "$orca_pid"
  # A second signal would make Orca end at once, log unwritten: it is given
  # time instead.
  for _ in $(seq 60); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.5; done
  kill $(jobs -p) 2>/dev/null || true
}
export -f session
export work program launcher
set +e
timeout -k 10 180 dbus-run-session -- bash -c session >"$work/session.log" 2>&1
set -e

if [ ! -s "$work/orca.log" ]; then
  echo "check_screen_reader: Orca wrote no log"
  cat "$work/orca.out" 2>/dev/null || true
  tail -n 20 "$work/session.log"
  exit 1
fi
grep -a "SPEECH OUTPUT:" "$work/orca.log" | sed "s/^.*SPEECH OUTPUT: '//; s/'.*$//" >"$work/speech"
failed=0
for expected in \
    "Factors of 12: 5 found. Ready, in Factor mode." \
    "999999937 is prime. Ready, in Factor mode." \
    "999999937." \
    "Aborted! Ready, in Factor mode." \
    "Factors of 123: 3 found. Ready, in Factor mode."; do
  if ! grep -qF -- "$expected" "$work/speech"; then
    echo "check_screen_reader: Orca never said: $expected"
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "--- what Orca said:"; cat "$work/speech"
  echo "--- the program at the end (a hang shows as R and a long time):"; cat "$work/program.ps" 2>/dev/null || true
  echo "--- the program's errors:"; cat "$work/program.err" 2>/dev/null || true
  echo "--- the session:"; tail -n 20 "$work/session.log"
  exit 1
fi
echo "check_screen_reader: Orca said each result, the return to Factor mode and the whole number"
