#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# Builds the binary packages twice with Debian's reprotest and checks that
# they come out the same to the byte. The second build varies everything
# reprotest knows: the build path, the environment, the order in which the
# file system lists files, home, the kernel's name, the locale, the time, the
# time zone, the umask, address randomisation, the number of processors,
# the user and group, and the host and domain names.
# It adds a user and installs packages, so it runs only on a throwaway
# system: make reproducible makes one (tools/in-debian). With --here it runs
# on this system as it is, as a user who may not become root: every
# variation but the second build's user and group and its host and domain
# names, which need root (and the file order, where the user may not use
# FUSE), and it says so.
# Usage: check_reproducible.sh [--here]
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
if [ "${1:-}" = --here ]; then
  vary=+all,-user_group,-domain_host
  left_out="the second build's user and group, and its host and domain names: they need root"
  # The reordered file system is mounted through FUSE.
  if ! [ -r /dev/fuse ] || ! [ -w /dev/fuse ]; then
    vary+=,-fileordering
    left_out+="; the order in which the file system lists files: this user may not use /dev/fuse"
  fi
  left_out="NOT VARIED: $left_out. As root, or as a user who may use sudo, run: make reproducible"
  "$here/tools/install-deps" reproducible
else
  [ -n "${THROWAWAY_SYSTEM:-}" ] || {
    echo "check_reproducible.sh: adds a user and installs packages; run make reproducible, which makes a throwaway system for it" >&2
    exit 2
  }
  vary=+all,user_group.available+=builder:builder,domain_host.use_sudo=1
  left_out=
  "$here/tools/install-deps" reproducible

  # The second build's user. It mounts the reordered file system (FUSE)
  # through /dev/fuse, which Debian opens to every user; a machine without
  # udev may keep it to root, so this system gets a node of its own.
  useradd --create-home --user-group builder
  ! getent group fuse >/dev/null || usermod -aG fuse builder
  if [ -c /dev/fuse ] && ! su builder -s /bin/sh -c 'test -r /dev/fuse -a -w /dev/fuse'; then
    mknod -m 666 /tmp/fuse c "$((16#$(stat -c %t /dev/fuse)))" "$((16#$(stat -c %T /dev/fuse)))"
    mount --bind /tmp/fuse /dev/fuse
  fi
fi

# The builds write their packages beside the source, inside the tree that
# reprotest copies and hands to the second build's user.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The tree as its source package holds it, without the developers' builds.
(cd "$work" && dpkg-source --build "$here" >/dev/null && dpkg-source --extract ./*.dsc source >/dev/null &&
 rm -f ./*.dsc ./*.tar.*)
# Without the tests: they check the program, not the packages, and what they
# start (servers, a screen reader) does not belong under a faked clock.
reprotest --verbosity 1 --no-diffoscope \
  --vary="$vary" \
  --build-command 'cd source && DEB_BUILD_OPTIONS=nocheck dpkg-buildpackage --no-sign -b -Pnocheck' \
  "$work" '*.deb' -- null
[ -z "$left_out" ] || echo "$left_out" >&2
