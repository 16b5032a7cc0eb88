#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

"""Drives the project's own tools with fixtures made in a temporary folder:
each must fail where what it checks is wrong, and pass where it is right.

Usage: check_tools.py SOURCE-DIR CASE
  CASE: CheckDocs, NoSkippedTests, BenchSpread, WithA11yBus, InstallDeps or
  NoEmulator (one unittest class each)
"""

import os
import selectors
import shutil
import signal
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest

SOURCE = os.path.realpath(sys.argv[1]) if len(sys.argv) > 1 else ""
# The most a tool is given to end, or to print what a case waits for.
BUDGET_SECONDS = 120


# What this test started and has not seen end, each in a process group of
# its own that is made for it.
STARTED = []


def start(command, **options):
    """A process of this test's own, in a group of its own."""
    process = subprocess.Popen(command, text=True, start_new_session=True, **options)
    STARTED.append(process)
    return process


def end(process):
    """Ends a process this test started, and what it started, unless it has
    been seen to end: TERM first, so that a wrapper cleans up after itself."""
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
    process.wait()
    for stream in (process.stdin, process.stdout, process.stderr):
        if stream:
            stream.close()
    if process in STARTED:
        STARTED.remove(process)


def run(command, **options):
    """Runs a tool to its end within the budget: (exit status, stdout,
    stderr). A tool that is still running then is ended, and the case fails."""
    process = start(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **options)
    try:
        out, err = process.communicate(timeout=BUDGET_SECONDS)
    except subprocess.TimeoutExpired:
        end(process)
        raise AssertionError(f"gave up: {command[0]} had not ended after {BUDGET_SECONDS} s") from None
    end(process)
    return process.returncode, out, err


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as file:
        file.write(textwrap.dedent(text))


class Scratch(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="check_tools.")
        self.addCleanup(shutil.rmtree, self.scratch)


# A small tree of the project's shape for tools/check-docs: a Makefile with
# its targets, a tool, the documents and one that each case writes.
TREE = {
    "Makefile": """\
        .PHONY: lint test
        lint:
        \ttrue
        test: lint
        \ttrue
        cross-%:
        \ttrue
        """,
    "tools/lint": "#!/bin/sh\n",
    ".ci/run": "#!/bin/sh\n",
    "CONTRIBUTING.md": "# Contributing\n",
    "docs/other.md": """\
        # Other

        ## The `gui_spread_ratio` figure

        ## Usage

        ## Usage

        ## Setting up: what [Debian](https://www.debian.org) needs
        """,
}
CLEAN = """\
    # Clean

    The [figure](other.md#the-gui_spread_ratio-figure), the second
    [usage](other.md#usage-1), the [first](other.md#usage), a [set-up](other.md#setting-up-what-debian-needs),
    a [section here](#clean) and a [link whose
    text wraps](other.md). A [reference][r] and its definition:

    [r]: other.md#usage

    Run `make lint test`, `make cross-arm64 JOBS=4`, `tools/lint`, `./tools/lint` and `.ci/run`;
    read `CONTRIBUTING.md`. A path of the system (`/usr/lib/x`) or of a build
    (`build/bench-output.txt`) is no file of the tree.

    ```sh
    make test JOBS=4  # then [not a link](nowhere.md)
    ```
    """


class CheckDocs(Scratch):
    def setUp(self):
        super().setUp()
        for path, text in TREE.items():
            write(os.path.join(self.scratch, path), text)

    def check(self, document):
        write(os.path.join(self.scratch, "docs/case.md"), document)
        return run([os.path.join(SOURCE, "tools/check-docs"), "docs/case.md"], cwd=self.scratch)

    def test_clean_document_passes(self):
        status, out, err = self.check(CLEAN)
        self.assertEqual((status, out, err), (0, "", ""))

    def test_fault_fails_with_its_message(self):
        rows = (
            ("broken link", "A [link](missing.md).\n", "docs/case.md:1: link to missing.md: no such file"),
            ("missing section", "See [it](other.md#nowhere).\n",
             "docs/case.md:1: link to other.md#nowhere: no such section in docs/other.md"),
            ("underscores dropped from an anchor", "The [figure](other.md#the-guispreadratio-figure).\n",
             "link to other.md#the-guispreadratio-figure: no such section"),
            ("a repeat that is not there", "The [third](other.md#usage-2).\n",
             "link to other.md#usage-2: no such section"),
            ("missing file in code", "Run `tools/nosuch`.\n", "docs/case.md:1: tools/nosuch: no such file or folder"),
            ("mistyped top-level folder", "Run `tool/lint`.\n", "docs/case.md:1: tool/lint: no such file or folder"),
            ("mistyped top-level file", "Read `CONTRIBUTNG.md`.\n",
             "docs/case.md:1: CONTRIBUTNG.md: no such file or folder"),
            ("missing dotted folder's file", "Run `.ci/nosuch`.\n", ".ci/nosuch: no such file or folder"),
            ("no such make target", "Run `make nosuch`.\n",
             "docs/case.md:1: make nosuch: the Makefile has no such target"),
            ("no such second make target", "Run `make lint nosuch JOBS=4`.\n",
             "docs/case.md:1: make nosuch: the Makefile has no such target"),
            ("no such make target in a block", "```sh\nmake JOBS=4 nosuch\n```\n",
             "docs/case.md:2: make nosuch: the Makefile has no such target"),
            ("broken reference definition", "A [reference][r].\n\n[r]: missing.md\n",
             "docs/case.md:3: link to missing.md: no such file"),
            ("broken link with wrapped text", "Some text, then a [link whose\ntext wraps](missing.md).\n",
             "docs/case.md:1: link to missing.md: no such file"),
        )
        for name, document, message in rows:
            with self.subTest(name):
                status, out, _ = self.check(document)
                self.assertEqual(status, 1, out)
                self.assertIn(message, out)
                self.assertEqual(len(out.splitlines()), 1, out)


def junit(*cases):
    """A ctest run's results, as ctest --output-junit writes them."""
    body = "".join(
        f'<testcase name="{name}" classname="{name}" time="0.1" status="{status}">'
        + ('<skipped message="SKIP_RETURN_CODE=77"/>' if status == "notrun" else "")
        + f"<system-out>{output}</system-out></testcase>\n"
        for name, status, output in cases)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<testsuite name="(empty)" tests="{len(cases)}" timestamp="2027-01-04T17:21:27">\n{body}</testsuite>\n')


class NoSkippedTests(Scratch):
    def check(self, name, results):
        builds = []
        for number, text in enumerate(results):
            build = os.path.join(self.scratch, name, f"build{number}")
            os.makedirs(build)
            if text is not None:
                write(os.path.join(build, "ctest-results.xml"), text)
            builds.append(build)
        return run([os.path.join(SOURCE, ".ci/no-skipped-tests")] + builds)

    def test_results(self):
        rows = (
            ("all run", [junit(("a", "run", "")), junit(("b", "run", ""), ("c", "run", ""))], 0,
             "build1/ctest-results.xml, written 2027-01-04T17:21:27: 2 tests"),
            ("one skipped", [junit(("a", "run", "")), junit(("full_speed_x", "notrun", "bus missing"))], 1,
             "full_speed_x did not run (SKIP_RETURN_CODE=77): bus missing"),
            ("a missing file", [junit(("a", "run", "")), None], 1, "ctest-results.xml: no results of a ctest run"),
            ("no test at all", [junit()], 1, "ctest ran no test"),
        )
        for name, results, expected_status, message in rows:
            with self.subTest(name):
                status, out, _ = self.check(name.replace(" ", "_"), results)
                self.assertEqual(status, expected_status, out)
                self.assertIn(message, out)
                self.assertEqual("FAIL:" in out, expected_status != 0, out)


class BenchSpread(Scratch):
    def spread(self, text):
        path = os.path.join(self.scratch, "bench-output.txt")
        write(path, text)
        return run([os.path.join(SOURCE, "bench/bench_spread.py"), path])

    def test_ratio_and_names(self):
        status, out, err = self.spread("""\
            # a comment, and figures of other kinds, which are left out
            core_ns_per_candidate=9.000
            gui_ns_per_candidate_offscreen=2.500
            gui_ns_per_candidate_xcb=2.000
            gui_ns_per_candidate_wayland_package=3.000
            gui_ns_per_candidate_wayland=2.200
            """)
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out, "gui_spread_ratio=1.500\n"
                              "worst: gui_ns_per_candidate_wayland_package, best: gui_ns_per_candidate_xcb\n")

    def test_fewer_than_two_figures_fail(self):
        status, out, err = self.spread("# one window figure\ngui_ns_per_candidate_xcb=2.000\ncore_ns_per_candidate=1.0\n")
        self.assertNotEqual(status, 0)
        self.assertNotIn("gui_spread_ratio", out)
        self.assertIn("fewer than two window figures", err)


class WithA11yBus(Scratch):
    """tools/with-a11y-bus --or-without on a PATH that has everything but
    dbus-run-session."""

    def setUp(self):
        super().setUp()
        self.bin = os.path.join(self.scratch, "bin")
        os.makedirs(self.bin)
        for folder in os.environ["PATH"].split(os.pathsep):
            if not os.path.isdir(folder):
                continue
            for name in os.listdir(folder):
                target = os.path.join(self.bin, name)
                if name != "dbus-run-session" and not os.path.lexists(target):
                    os.symlink(os.path.join(folder, name), target)
        self.ran = os.path.join(self.scratch, "ran")
        # Says what it was told, and exits with a status of its own.
        self.command = ["sh", "-c", 'printf "%s" "$WITH_A11Y_BUS_MISSING" >"$0"; exit 3', self.ran]

    def wrapper(self, **environment):
        # CI requires the bus in the environment it gives the suite.
        env = {name: value for name, value in os.environ.items() if name != "WITH_A11Y_BUS_REQUIRED"}
        env.update(PATH=self.bin, **environment)
        return run([os.path.join(SOURCE, "tools/with-a11y-bus"), "--or-without"] + self.command, env=env)

    def test_runs_without_the_bus(self):
        status, out, _ = self.wrapper()
        self.assertEqual(status, 3, out)
        self.assertIn("dbus-run-session is not installed; running without the accessibility bus", out)
        with open(self.ran) as told:
            self.assertEqual(told.read(), "dbus-run-session is not installed")

    def test_skips_where_the_bus_is_required(self):
        status, out, _ = self.wrapper(WITH_A11Y_BUS_REQUIRED="yes")
        self.assertEqual(status, 77, out)
        self.assertIn("dbus-run-session is not installed; skipped", out)
        self.assertFalse(os.path.exists(self.ran), "the command ran")


class InstallDeps(Scratch):
    """tools/install-deps waiting for a lock of the package manager. It runs
    from a copy of the tree whose package needs a package no machine has,
    with an as-root that runs as this user, an apt-get that only notes what
    it was asked, and apt's folders in the scratch folder: nothing of the
    machine's package manager is touched."""

    def setUp(self):
        super().setUp()
        tree = os.path.join(self.scratch, "tree")
        os.makedirs(os.path.join(tree, "tools"))
        shutil.copy(os.path.join(SOURCE, "tools/install-deps"), os.path.join(tree, "tools"))
        write(os.path.join(tree, "debian/control"), """\
            Source: check-tools
            Build-Depends: debhelper-compat (= 13)

            Package: check-tools
            Depends: check-tools-absent-package
            """)
        write(os.path.join(tree, "tools/as-root"),
              '#!/bin/sh\n[ "$1" != --can ] || exit 0\nexec "$@"\n')
        self.apt_log = os.path.join(self.scratch, "apt-get.log")
        write(os.path.join(self.scratch, "bin/apt-get"), f'#!/bin/sh\necho "$*" >>{self.apt_log}\n')
        for script in ("tools/as-root", "tools/install-deps"):
            os.chmod(os.path.join(tree, script), 0o755)
        os.chmod(os.path.join(self.scratch, "bin/apt-get"), 0o755)
        for folder in ("lists", "dpkg", "archives"):
            os.makedirs(os.path.join(self.scratch, folder))
        write(os.path.join(self.scratch, "apt.conf"), f"""\
            Dir::State::Lists "{self.scratch}/lists/";
            Dir::State::status "{self.scratch}/dpkg/status";
            Dir::Cache::Archives "{self.scratch}/archives/";
            """)
        self.lock = os.path.join(self.scratch, "lists/lock")
        self.install_deps = os.path.join(tree, "tools/install-deps")
        self.env = dict(os.environ, APT_CONFIG=os.path.join(self.scratch, "apt.conf"),
                        PATH=os.path.join(self.scratch, "bin") + os.pathsep + os.environ["PATH"])
        self.holder = self.start_holder()

    def start(self, command, **options):
        """A process of this test's own, ended with the case however it ends."""
        process = start(command, **options)
        self.addCleanup(end, process)
        return process

    def start_holder(self):
        """A process that holds the lists' lock as apt does (a POSIX record
        lock on the whole file) until its input ends."""
        holder = self.start([sys.executable, "-c", (
            "import fcntl, sys\n"
            "lock = open(sys.argv[1], 'w')\n"
            "fcntl.lockf(lock, fcntl.LOCK_EX)\n"
            "print('held', flush=True)\n"
            "sys.stdin.read()\n"), self.lock], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.assertEqual(read_until(holder, "held"), "held\n", "the lock holder never held the lock")
        return holder

    def test_gives_up_while_the_lock_is_held(self):
        status, out, err = run([self.install_deps, "run"], env=dict(self.env, INSTALL_DEPS_LOCK_WAIT="0"))
        self.assertEqual(status, 1, out + err)
        self.assertIn(f"waiting for the package manager: {self.lock} is held by process {self.holder.pid}", out)
        self.assertIn(f"gave up after 0 s: the package manager is still busy, {self.lock} is held by process "
                      f"{self.holder.pid}", err)
        self.assertIn("then run make again", err)
        self.assertFalse(os.path.exists(self.apt_log), "apt-get ran while the lock was held")

    def test_goes_on_once_the_lock_is_free(self):
        waiting = self.start([self.install_deps, "run"], env=self.env, stdout=subprocess.PIPE)
        said = read_until(waiting, "waiting for the package manager")
        self.assertIn(f"{self.lock} is held by process {self.holder.pid}", said)
        self.assertFalse(os.path.exists(self.apt_log), "apt-get ran while the lock was held")
        self.holder.stdin.close()
        self.assertEqual(self.holder.wait(timeout=BUDGET_SECONDS), 0)
        rest, _ = waiting.communicate(timeout=BUDGET_SECONDS)
        self.assertEqual(waiting.returncode, 0, rest)
        with open(self.apt_log) as log:
            calls = log.read().splitlines()
        self.assertEqual(len(calls), 2, calls)
        self.assertIn(" update ", f" {calls[0]} ")
        self.assertIn(" install ", f" {calls[1]} ")
        self.assertIn("check-tools-absent-package", calls[1])


def read_until(process, text):
    """What a process printed up to the first line that holds the text;
    fails where it ended first or the budget ran out."""
    said = ""
    deadline = time.monotonic() + BUDGET_SECONDS
    with selectors.DefaultSelector() as selector:
        selector.register(process.stdout, selectors.EVENT_READ)
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"gave up: no line with {text!r} within {BUDGET_SECONDS} s: {said!r}")
            if selector.select(left):
                line = process.stdout.readline()
                if not line:
                    raise AssertionError(f"it ended before a line with {text!r}: {said!r}")
                said += line
                if text in line:
                    return said


class NoEmulator(Scratch):
    def test_temporary_folder_behind_a_link(self):
        """The program the check runs lies behind a symbolic link, which
        the kernel gives resolved: no emulator for that."""
        real = os.path.join(self.scratch, "real")
        os.makedirs(real)
        os.symlink(real, os.path.join(self.scratch, "link"))
        arch = subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                              text=True).stdout.strip()
        status, out, err = run([os.path.join(SOURCE, "tests/package/check_no_emulator.sh"), "--native-ok", arch],
                               env=dict(os.environ, TMPDIR=os.path.join(self.scratch, "link")))
        self.assertEqual(status, 0, out + err)
        self.assertIn(f"no emulator: this machine's kernel runs {arch} programs itself", out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    # ctest ends a test with TERM, and Ctrl+C interrupts it: either way it
    # ends what it started before it goes.
    def interrupted(number, _frame):
        for process in list(STARTED):
            end(process)
        sys.exit(128 + number)
    signal.signal(signal.SIGTERM, interrupted)
    signal.signal(signal.SIGINT, interrupted)
    unittest.main(argv=[sys.argv[0], "-v", sys.argv[2]])
