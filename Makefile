# SPDX-FileCopyrightText: 2026 The Factor Trelvane developers
# SPDX-License-Identifier: MIT

# Everyday commands. Each one installs the Debian packages it needs first
# (only those missing), then builds incrementally.
BUILD := build
SANITIZE_BUILD := build-sanitize
CLANG_BUILD := build-clang
FUZZ_BUILD := build-fuzz
LINT_BUILD := build-lint
COVERAGE_BUILD := build-coverage
# How long make fuzz runs, in seconds, split evenly among its targets, and the memory at which libFuzzer
# stops it as a finding. With AddressSanitizer the process grows by a few
# kilobytes an input over a long run, which libFuzzer's default of 2 GB
# does not allow for an hour; the replay of the same inputs without it
# does not grow so.
FUZZ_SECONDS := 600
FUZZ_RSS_MB := 8192
PACKAGE_FLAGS_BUILD := build-package-flags
# The flags Debian's package build gives the compiler and the linker.
PACKAGE_FLAGS := DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
# The architecture that make cross-package and make cross-test build for.
ARCH := arm64
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test bench bench-figures bench-plot docs sanitize fuzz lint coverage package cross-package cross-test cross-all reproducible autopkgtest screenshot install-deps-% configure build

# Only the program: nothing of the tests or benchmarks is built first.
run: install-deps-run configure
	cmake --build $(BUILD) -j $(JOBS) --target factor-trelvane
	$(BUILD)/window/factor-trelvane

# The whole suite, then the whole suite again built with the sanitizers.
# Each half's results are left in ctest-results.xml in its build folder,
# where CI looks for a test that was skipped (.ci/no-skipped-tests).
test: install-deps-test build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --output-junit ctest-results.xml
	$(MAKE) --no-print-directory sanitize

# The figures of a Release build (the search also built with clang++), then
# the same for the program as the package builds it; all of it is also saved
# in BENCH_OUTPUT. Last, the worst of the window's costs per candidate over
# the best (gui_spread_ratio).
BENCH_OUTPUT := $(BUILD)/bench-output.txt
bench: SHELL := /bin/bash
bench: install-deps-bench build
	set -o pipefail; $(MAKE) --no-print-directory bench-figures 2>&1 | tee $(BENCH_OUTPUT)
	set -o pipefail; bench/bench_spread.py $(BENCH_OUTPUT) | tee -a $(BENCH_OUTPUT)

# The figures alone, from the builds that make bench has made.
bench-figures:
	$(BUILD)/bench/bench_search
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target bench_search
	$(CLANG_BUILD)/bench/bench_search _clang
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_window
	QT_QPA_PLATFORM=xcb tools/with-xvfb $(BUILD)/bench/bench_window --whole-prime
	tools/with-sway $(BUILD)/bench/bench_window
	tools/with-xvfb bench/bench_key_latency.py $(BUILD)/tests/display_server/window_probe x
	tools/with-sway bench/bench_key_latency.py $(BUILD)/tests/display_server/window_probe wayland
	cmake -S . -B $(PACKAGE_FLAGS_BUILD) -DCMAKE_BUILD_TYPE=None \
	  -DCMAKE_CXX_FLAGS="$$($(PACKAGE_FLAGS) CXXFLAGS) $$($(PACKAGE_FLAGS) CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(PACKAGE_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_FLAGS_BUILD) -j $(JOBS) --target bench_search bench_window
	$(PACKAGE_FLAGS_BUILD)/bench/bench_search _package
	QT_QPA_PLATFORM=offscreen $(PACKAGE_FLAGS_BUILD)/bench/bench_window _package
	QT_QPA_PLATFORM=xcb tools/with-xvfb $(PACKAGE_FLAGS_BUILD)/bench/bench_window --whole-prime _package
	tools/with-sway $(PACKAGE_FLAGS_BUILD)/bench/bench_window _package
	tools/with-xvfb bench/bench_key_latency.py $(PACKAGE_FLAGS_BUILD)/tests/display_server/window_probe x _package
	tools/with-sway bench/bench_key_latency.py $(PACKAGE_FLAGS_BUILD)/tests/display_server/window_probe wayland _package

# The plot in docs/performance.md, from a saved output of make bench:
# docs/bench-output.txt holds the one it shows, and
# make bench-plot PLOT_FROM=build/bench-output.txt PLOT_TO=build/bench.svg
# plots the last make bench beside it, leaving the committed plot alone.
PLOT_FROM := docs/bench-output.txt
PLOT_TO := docs/bench-ns-per-candidate.svg
bench-plot: install-deps-plot
	tools/plot-bench $(PLOT_TO) $(PLOT_FROM)

# The diagram of a run's flow in docs/design.md, rendered from its source.
docs: install-deps-docs
	dot -Tsvg docs/run-flow.dot -o docs/run-flow.svg

# Built with clang++, so that make test builds with both compilers.
sanitize: install-deps-sanitize
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS) --output-junit ctest-results.xml

# The format, clang-tidy and clazy, shellcheck, pyflakes and the licences
# (tools/lint), over a build of their own that is only configured and has
# moc run; then the Markdown documents, their links and the files and make
# targets they name.
lint: install-deps-lint
	tools/lint $(LINT_BUILD)

# The whole suite, built by g++ for coverage without optimisation; then
# gcovr's line and branch coverage of search/ and window/, by file, and as
# HTML in build-coverage/coverage/index.html. The branches that only a
# thrown exception takes are not counted: nothing here throws.
coverage: install-deps-coverage
	cmake -S . -B $(COVERAGE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=--coverage
	cmake --build $(COVERAGE_BUILD) -j $(JOBS)
	find $(COVERAGE_BUILD) -name '*.gcda' -delete
	ctest --test-dir $(COVERAGE_BUILD) --output-on-failure -j $(JOBS)
	mkdir -p $(COVERAGE_BUILD)/coverage
	gcovr --root . --object-directory $(COVERAGE_BUILD) --filter 'search/' --filter 'window/' \
	  --exclude-throw-branches --exclude-unreachable-branches --json $(COVERAGE_BUILD)/coverage/coverage.json
	gcovr --add-tracefile $(COVERAGE_BUILD)/coverage/coverage.json --txt
	gcovr --add-tracefile $(COVERAGE_BUILD)/coverage/coverage.json --txt --branches
	gcovr --add-tracefile $(COVERAGE_BUILD)/coverage/coverage.json --print-summary \
	  --html-details $(COVERAGE_BUILD)/coverage/index.html

# The fuzz targets under libFuzzer, built with clang++ and the sanitizers:
# the entry box's and the whole window's, each for its share of
# FUZZ_SECONDS (FUZZ_TARGETS names the ones to run). Each starts from its
# seeds, the inputs that once broke its rule and what earlier runs kept in
# build-fuzz/corpus/TARGET, and fails at the first finding, which it writes
# to build-fuzz/findings. libFuzzer looks for leaks after each input that
# may have leaked; the look at the process's end is left to make test's
# replay of the same inputs, since what Qt 6.11 leaves of its fonts then is
# matched only by the slow unwinder, which makes the fuzzer ten times slower.
FUZZ_TARGETS := number_entry frm_main
fuzz: install-deps-sanitize
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTRELVANE_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	mkdir -p $(addprefix $(FUZZ_BUILD)/corpus/,$(FUZZ_TARGETS)) $(FUZZ_BUILD)/findings
	set -e; for target in $(FUZZ_TARGETS); do \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ASAN_OPTIONS=leak_check_at_exit=0 $(FUZZ_BUILD)/tests/in_process/fuzz_$$target \
	  -max_total_time=$$(( $(FUZZ_SECONDS) / $(words $(FUZZ_TARGETS)) )) -rss_limit_mb=$(FUZZ_RSS_MB) -timeout=30 \
	  -print_final_stats=1 \
	  -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/findings/$$target- $(FUZZ_BUILD)/corpus/$$target \
	  tests/in_process/fuzz/$$target/seeds tests/in_process/fuzz/$$target/regressions; \
	done

# The picture of the window mid-run in README.md, taken under a private X server.
screenshot: install-deps-bench build
	QT_QPA_PLATFORM=xcb tools/with-xvfb $(BUILD)/docs/take_screenshot docs/screenshot.png

# The Debian source package, then from it the binary package and its debug
# symbols, as Debian builds them (tests included), all in build/package; then
# Debian's checks of them, and the install, removal and purge on a minimal
# system. What needs root goes through sudo; where neither works, piuparts
# alone is left out, and it says so and how to run it.
package: install-deps-package
	tools/debian-package $(BUILD)/package
	tests/package/check_package.sh $(BUILD)/package
	tests/package/check_piuparts.sh $(BUILD)/package || [ $$? -eq 77 ]

# The binary packages of another architecture (ARCH=armhf, say), cross-built
# on this machine as Debian's builders cross-build, in build/package-ARCH;
# then Debian's checks of them. It installs no emulator and needs none.
cross-package: install-deps-cross-$(ARCH)
	DEB_BUILD_OPTIONS=nocheck tools/debian-package $(BUILD)/package-$(ARCH) --host-arch $(ARCH) -Pcross,nocheck
	tests/package/check_package.sh $(BUILD)/package-$(ARCH)

# The search's and the event gate's tests built for that architecture, run
# under qemu; CROSS_TEST_LEAVE_OUT names functions of the search's test to
# leave out, which it says.
cross-test: install-deps-cross-test-$(ARCH)
	tests/package/cross_tests.sh $(ARCH) $(BUILD)-$(ARCH) $(CROSS_TEST_LEAVE_OUT)

# Every other architecture of this machine's Debian release, cross-built and
# checked, then tested under emulation: every build before the emulator is
# installed, and each one only once no emulator runs the architecture's
# programs. A 64-bit kernel that runs its processor's 32-bit programs itself
# (i386 on amd64) is let through, and the check says what goes unseen there.
cross-all:
	set -e; archs=$$(tools/release-architectures); echo "cross-all: $$archs"; \
	for arch in $$archs; do \
	  $(MAKE) --no-print-directory install-deps-cross-$$arch; \
	  tests/package/check_no_emulator.sh --native-ok $$arch; \
	  $(MAKE) --no-print-directory cross-package ARCH=$$arch; \
	done; \
	for arch in $$archs; do $(MAKE) --no-print-directory cross-test ARCH=$$arch; done

# Two builds, in conditions that differ in every way reprotest knows, give
# the same packages. It runs on a fresh system of the current stable release,
# where it may add the second build's user, and whose reprotest runs the
# second build as that user (Debian 12's calls sudo in a way its sudo
# refuses). Making that system needs root, through sudo where this is not
# root; where neither works, reprotest runs here, with every variation that
# needs no root, and says which it left out.
reproducible:
	if tools/as-root --can; then tools/as-root tools/in-debian stable tests/package/check_reproducible.sh; \
	else tests/package/check_reproducible.sh --here; fi

# The package's own tests of the installed program (debian/tests), run on
# this system: it installs the package, as root or through sudo.
autopkgtest: package install-deps-autopkgtest
	tools/as-root autopkgtest $(BUILD)/package/*.changes -- null || \
	  { [ $$? -eq 77 ] && echo "NOT RUN: autopkgtest installs the package on this system, which needs root. As root, run: autopkgtest $(abspath $(BUILD))/package/*.changes -- null" >&2; exit 1; }

install-deps-%:
	@tools/install-deps $*

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j $(JOBS)
