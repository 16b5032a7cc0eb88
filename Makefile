# Everyday commands. Each one installs the Debian packages it needs first
# (only those missing), then builds incrementally.
BUILD := build
SANITIZE_BUILD := build-sanitize
CLANG_BUILD := build-clang
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test bench sanitize package screenshot install-deps-% configure build

# Only the program: nothing of the tests or benchmarks is built first.
run: install-deps-run configure
	cmake --build $(BUILD) -j $(JOBS) --target factor-trelvane
	$(BUILD)/window/factor-trelvane

# The whole suite, then the whole suite again built with the sanitizers.
test: install-deps-test build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory sanitize

bench: install-deps-bench build
	$(BUILD)/bench/bench_search
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target bench_search
	$(CLANG_BUILD)/bench/bench_search _clang
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/bench_window
	QT_QPA_PLATFORM=xcb tools/with-xvfb $(BUILD)/bench/bench_window --whole-prime
	tools/with-weston $(BUILD)/bench/bench_window

# Built with clang++, so that make test builds with both compilers.
sanitize: install-deps-sanitize
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# The README's picture of the window mid-run, taken under a private X server.
screenshot: install-deps-bench build
	QT_QPA_PLATFORM=xcb tools/with-xvfb $(BUILD)/docs/take_screenshot docs/screenshot.png

# The package, then Debian's own check of it.
package: install-deps-package build
	cd $(BUILD) && cpack -G DEB
	lintian --fail-on error,warning $(BUILD)/factor-trelvane_*.deb

install-deps-%:
	@tools/install-deps $*

configure:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j $(JOBS)
