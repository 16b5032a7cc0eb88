#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# Checks that tools/debian-sources finds the mirrors of apt's sources as apt
# reads them: one-line entries with options, deb822 entries with several
# mirrors, entries turned off and source-code entries left aside; and the
# default mirrors where apt has no source. Each case is a tree of apt's
# configuration of its own (APT_CONFIG), whose archives apt has never read.
# Usage: check_debian_sources.sh
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# check NAME MIRROR SECURITY: the sources written to $scratch/NAME/etc must
# give these mirrors.
check() {
  local etc=$scratch/$1/etc
  mkdir -p "$etc/apt.conf.d" "$etc/preferences.d" "$etc/sources.list.d" "$scratch/$1/lists/partial"
  cat >"$scratch/$1/apt.conf" <<EOF
Dir::Etc "$etc";
Dir::State::lists "$scratch/$1/lists";
EOF
  local got
  got=$(APT_CONFIG=$scratch/$1/apt.conf bash -c '. "$1"; echo "$mirror $security"' sh "$here/tools/debian-sources")
  if [ "$got" = "$2 $3" ]; then
    echo "PASS: $1"
  else
    echo "FAIL: $1: got '$got', expected '$2 $3'" >&2
    failed=1
  fi
}

mkdir -p "$scratch/one-line/etc"
cat >"$scratch/one-line/etc/sources.list" <<'EOF'
# a comment
deb-src http://sources.example/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror.example/debian/ bookworm main contrib
deb http://mirror.example/debian bookworm-updates main
deb http://security.example/debian-security bookworm-security main
EOF
check one-line http://mirror.example/debian http://security.example/debian-security

mkdir -p "$scratch/deb822/etc/sources.list.d"
cat >"$scratch/deb822/etc/sources.list.d/debian.sources" <<'EOF'
Enabled: no
Types: deb
URIs: http://off.example/debian
Suites: trixie
Components: main

Types: deb-src deb
URIs: http://first.example/debian/ http://second.example/debian
Suites: trixie trixie-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://snapshot.example/archive/debian-security/20250520T000000Z
  http://security.example/debian-security
Suites: trixie-security
Components: main
EOF
check deb822 http://first.example/debian http://snapshot.example/archive/debian-security/20250520T000000Z

# apt reads sources.list before the files in sources.list.d.
mkdir -p "$scratch/both/etc/sources.list.d"
echo "deb http://listed.example/debian forky main" >"$scratch/both/etc/sources.list"
printf 'Types: deb\nURIs: http://part.example/debian\nSuites: forky forky-security\nComponents: main\n' \
  >"$scratch/both/etc/sources.list.d/debian.sources"
check both http://listed.example/debian http://part.example/debian

check none http://deb.debian.org/debian http://deb.debian.org/debian-security

[ "$failed" -eq 0 ] || exit 1
echo "debian-sources: all checks passed"
