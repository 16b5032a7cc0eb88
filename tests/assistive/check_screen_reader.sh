#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# Drives the program by keyboard under the Orca screen reader and checks what
# Orca says: each run's result, the return to Factor mode, the whole number
# in the entry box, and a program that stays responsive to Orca's requests
# as the user moves by word. Runs on a private X server (tools/with-xvfb), in
# a private D-Bus session with its own accessibility bus (tools/with-a11y-bus).
#
# Orca is given no speech synthesizer: the session's speech service refuses
# to start, so Orca waits for no sound device, and it writes every utterance
# to its log as "SPEECH OUTPUT", which is what a user would hear.
#
# Orca will not start while another of the same user runs, whatever its
# session or display, and told to replace it, it kills every one: the
# user's own screen reader, another test's. So the session runs in a process
# namespace of its own, where this Orca sees no other and none sees it.
# Everything in the namespace ends with it, and the namespace ends with the
# check, whatever ends it (Ctrl+C, a termination, its time running out).
#
# A stop needs a run that lasts until the key comes from outside: that run
# is the tests' window probe's (PROBE --keep-runs-going), which lasts until
# it is stopped, however fast the machine.
# Usage: check_screen_reader.sh PROGRAM PROBE
set -euo pipefail

program=$1
probe=$2
for tool in orca openbox xdotool script; do
  command -v "$tool" >/dev/null || { echo "check_screen_reader: $tool is not installed; skipped"; exit 77; }
done
tools=$(cd "$(dirname "$0")/../../tools" && pwd)
# shellcheck source=../../tools/forward-signals
. "$tools/forward-signals"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What the session makes in temporary folders goes with the work folder.
export TMPDIR=$work
isolated=(unshare --mount --propagation unchanged --pid --kill-child)
# Without root, a user namespace of its own lets the session make the others.
[ "$(id -u)" -eq 0 ] || isolated=(unshare --map-root-user --mount --propagation unchanged --pid --kill-child)
# The namespace's own /proc, in which Orca looks for others, goes on top of a
# /proc made private first, so that the mount reaches no other namespace.
# (unshare's own --mount-proc makes every mount private, which fails in a
# chroot, whose / is no mount point.)
isolated+=(bash -c 'mount --make-private /proc && mount -t proc proc /proc && exec "$@"' isolated)
if ! "${isolated[@]}" true 2>"$work/unshare.err"; then
  echo "check_screen_reader: no process namespace can be made here, and Orca is not started outside one:" \
    "$(cat "$work/unshare.err"); skipped"
  exit 77
fi
# What Orca's speech client starts when it finds no speech service.
export SPEECHD_CMD=/bin/false

session() {
  set -euo pipefail
  openbox >/dev/null 2>&1 &
  # The window manager is up once it has told how many desktops there are.
  # A window mapped before that is activated without it, and Qt 6.8 then
  # never told Orca of its window.
  for _ in $(seq 300); do
    xdotool get_num_desktops >/dev/null 2>&1 && break
    sleep 0.1
  done
  # Orca writes its log through a terminal, which Python writes to line by
  # line: what Orca says can be read as it says it.
  script -qfec "orca -u $work/prefs --debug-file /dev/tty" "$work/orca.log" </dev/null >/dev/null 2>&1 &

  # Waits, at most $2 seconds, until Orca's log has a line past the mark
  # that matches the extended regular expression $1; fails if it never does.
  local marked=0
  mark() { marked=$(wc -l <"$work/orca.log"); }
  appears() {
    local deadline=$((SECONDS + $2))
    while [ "$SECONDS" -lt "$deadline" ]; do
      # grep reads all that tail writes: one that stopped at its first match
      # would cut tail off, and the pipeline would fail for it.
      tail -n "+$((marked + 1))" "$work/orca.log" 2>/dev/null | grep -aE "$1" >/dev/null && return 0
      sleep 0.1
    done
    return 1
  }
  # The same for at most two minutes (a busy machine slows Orca most),
  # telling if it never did. The probe's run, kept going, gives up later.
  logged() {
    appears "$1" 120 || echo "check_screen_reader: Orca never logged: $1" >>"$work/failures"
  }
  # Orca versions differ in the final full stop of what they read, and older
  # ones name a notification before its text.
  said() { logged "SPEECH OUTPUT: '$1"; }
  announced() { said "(notification )?${1//./\\.}"; }
  key() { xdotool key "$@"; sleep 0.3; }
  type_text() { xdotool type --delay 50 "$1"; sleep 0.3; }
  clear_entry() { key End; for _ in $(seq 9); do xdotool key BackSpace; done; sleep 0.3; }

  # Orca says it is on before it has asked to hear of the programs' events;
  # a program that starts in between may never tell it of its window. Its
  # main loop starts once it has asked.
  logged "ORCA: Starting (Atspi main event loop|registry)"
  said "Screen reader on"
  # Starts the program, its stdout in $work/stdout, and waits until Orca has
  # said its window's title.
  local program_pid
  start() {
    mark
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8 "$@" \
      </dev/null >"$work/stdout" 2>>"$work/program.err" &
    program_pid=$!
    local window
    window=$(xdotool search --sync --onlyvisible --name "^Factor Trelvane$" | head -n 1)
    # The window is active as Orca sees it once Orca has said its title;
    # until then, it is put away and activated again. Qt 6.8 does not always
    # take the focus that the window manager offers on activation, so it is
    # also given the keyboard directly.
    for _ in 1 2 3; do
      xdotool windowactivate --sync "$window" || true
      xdotool windowfocus --sync "$window" || true
      appears "SPEECH OUTPUT: 'Factor Trelvane" 15 && break
      xdotool windowminimize --sync "$window" || true
    done
    said "Factor Trelvane"
    said "Enter number: text"
  }
  start "$program"

  # A Factor run.
  type_text 12; key Return
  announced "Factors of 12: 5 found. Ready, in Factor mode."
  # Prime, chosen with Right on the mode buttons; the number read whole as
  # the focus comes back to it, which selects it; then its verdict. Each
  # move of the focus is heard before the next key, as a user listens for
  # it: a screen reader that has fallen behind says only where the focus
  # has got to by then.
  moved() { mark; xdotool key "$1"; said "$2"; }
  moved Tab Factor  # the button
  moved Tab Factor  # the mode buttons, at the selected one
  moved Right Prime
  moved shift+Tab Prime  # the button, now Prime
  moved shift+Tab "Enter number"
  clear_entry; type_text 999999937
  moved shift+Tab Output
  moved Tab "999999937( selected)?\\.?'"
  key Return
  announced "999999937 is prime. Ready, in Factor mode."
  # Moving by word and to either end, then a run that shows the program
  # took in every key.
  clear_entry; type_text 12
  key ctrl+Left; key ctrl+Right; key Home; key End
  type_text 3; key Return
  announced "Factors of 123: 3 found. Ready, in Factor mode."
  ps -o pid,stat,time,args -p "$program_pid" >"$work/program.ps" || true
  kill "$program_pid"
  wait "$program_pid" || true

  # A run that lasts until Esc stops it, however long the key takes.
  start "$probe" --keep-runs-going
  type_text 999999937; key Return
  for _ in $(seq 300); do
    grep -qx running "$work/stdout" && break
    sleep 0.1
  done
  xdotool key Escape
  announced "Aborted! Ready, in Factor mode."
  ps -o pid,stat,time,args -p "$program_pid" >>"$work/program.ps" || true

  local jobs_left
  mapfile -t jobs_left <<<"$(jobs -p)"
  kill "${jobs_left[@]}" 2>/dev/null || true
}
export -f session
export work program probe
# The namespace ends when its first process does, which unshare makes sure
# of once it is itself ended. Unshare holds TERM back, so KILL ends it: sent
# at once when time runs out, and two seconds after a TERM passed on from
# here.
set +e
run_forwarding_signals timeout --signal=KILL --kill-after=2 600 "${isolated[@]}" "$tools/with-a11y-bus" \
  bash -c session >"$work/session.log" 2>&1
status=$?
set -e

if [ -s "$work/failures" ] || [ "$status" -ne 0 ]; then
  cat "$work/failures" 2>/dev/null || true
  [ "$status" -ne 0 ] && echo "check_screen_reader: the session ended with status $status"
  echo "--- what Orca said:"
  grep -a "SPEECH OUTPUT:" "$work/orca.log" | sed "s/^.*SPEECH OUTPUT: '//; s/'.*$//" || true
  echo "--- the program at the end (a hang shows as R and a long time):"; cat "$work/program.ps" 2>/dev/null || true
  echo "--- the program's errors:"; cat "$work/program.err" 2>/dev/null || true
  echo "--- the session:"; tail -n 20 "$work/session.log"
  exit 1
fi
echo "check_screen_reader: Orca said each result, the return to Factor mode and the whole number"
