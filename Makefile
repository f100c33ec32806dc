# The whole set-up on a fresh Debian machine: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: deps configure build test run clean bench bench-build package lintian sanitize fuzz crash-states \
	lint

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The crash-state explorer with its limits raised: every combination of the release's renames
# over twenty outputs, and the count of states checked for every command.
crash-states: build
	ctest --test-dir $(BUILD_DIR) -C Exhaustive -L crash-exhaustive --output-on-failure -V

# Starts the editor in the build folder on a sample sheet, written there the first time.
run: build
	@test -f $(BUILD_DIR)/sample.bmp || $(BUILD_DIR)/bin/sheetpal-cli sample $(BUILD_DIR)/sample.bmp
	cd $(BUILD_DIR) && ./bin/sheetpal sample.bmp

package: build
	cmake --build $(BUILD_DIR) --target package

# The package built afresh and checked as Debian checks its own: any lintian error fails, and so
# does metainfo that software centres could not read.
lintian: build
	rm -f $(BUILD_DIR)/sheetpal_*.deb
	cmake --build $(BUILD_DIR) --target package
	lintian --fail-on error --display-info $(BUILD_DIR)/sheetpal_*.deb
	appstreamcli validate --no-net data/io.github.sheetpal.Sheetpal.metainfo.xml

# Every C++ file in clang-format's layout, and clang-tidy's checks (.clang-tidy) over the core, the
# command line and the editor, JOBS files at a time, with the compile commands of a build folder
# that is only configured. Precompiled headers are GCC's, which clang cannot read, so that folder
# has none, and no unity build, whose units would hide the files they hold. Any difference or
# finding fails.
LINT_DIR ?= build-lint
LINT_FORMAT_FILES = git ls-files -z --cached --others --exclude-standard -- \
	$(foreach d,sheet cli ui app tests bench fuzz,'$(d)/*.cpp' '$(d)/*.h')
lint: deps
	$(LINT_FORMAT_FILES) | xargs -0 clang-format --dry-run -Werror
	cmake -S . -B $(LINT_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSHEETPAL_BUILD_TESTS=OFF \
		-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DSHEETPAL_UNITY_BUILD=OFF $(CMAKE_FLAGS) >/dev/null
	run-clang-tidy -quiet -p $(LINT_DIR) -j $(JOBS) '^$(CURDIR)/(sheet|cli|ui)/.*\.cpp$$'

# The benchmarks beside their baselines, in a release build of its own; prints one table.
BENCH_DIR ?= build-bench
bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHEETPAL_BUILD_BENCH=ON \
		-DSHEETPAL_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target bench-programs
	@bench/run.sh $(BENCH_DIR)

# The benchmark programs built as `make bench` builds them, without running them.
bench-build: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHEETPAL_BUILD_BENCH=ON \
		-DSHEETPAL_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target bench-programs

# Every program and suite, the window's included, with the address and undefined-behaviour
# sanitizers, in a build of its own. Leaks that are Qt's own are listed in the suppression file.
SANITIZE_DIR ?= build-sanitize
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DSHEETPAL_SANITIZE=ON \
		$(CMAKE_FLAGS)
	$(SANITIZER_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# The libFuzzer targets, built with clang in a build of their own: each replays the seed corpus
# and then runs for FUZZ_SECONDS.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DSHEETPAL_FUZZ=ON -DSHEETPAL_BUILD_UI=OFF -DSHEETPAL_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_sheet_check fuzz_sheet_edits fuzz_qt_reader \
		fuzz_bmp_reader fuzz_palette_file
	fuzz/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR)

# Windows: both programs cross-built with MinGW-w64 against a Qt for Windows, in a build of their
# own. The Qt is SHEETPAL_QT_WINDOWS when set, else ../shared/qt6-mingw-6.4.2 beside the checkout
# (or beside the main checkout, for a linked working tree), else the one scripts/build-qt-windows
# leaves in the cache.
WINDOWS_DIR ?= build-windows
QT_WINDOWS_CACHE ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/sheetpal/qt6-mingw-6.4.2
QT_WINDOWS_MAIN := $(abspath $(dir $(shell git rev-parse --path-format=absolute --git-common-dir 2>/dev/null))../shared/qt6-mingw-6.4.2)
QT_WINDOWS ?= $(or $(SHEETPAL_QT_WINDOWS),$(firstword $(wildcard $(abspath ../shared/qt6-mingw-6.4.2) $(QT_WINDOWS_MAIN) $(QT_WINDOWS_CACHE))))
WINDOWS_JOBS ?= 2

WINE_PREFIX ?= $(CURDIR)/$(WINDOWS_DIR)/wine-prefix

.PHONY: windows windows-deps windows-qt-path windows-configure windows-package windows-test windows-smoke \
	windows-installer windows-installer-test

windows-deps:
	@scripts/install-deps --windows

# Prints the Qt for Windows that the build takes, or fails when there is none.
windows-qt-path:
	@[ -n "$(QT_WINDOWS)" ] && [ -d "$(QT_WINDOWS)/lib/cmake/Qt6" ] && echo "$(QT_WINDOWS)"

windows-configure: windows-deps
	@$(MAKE) -s windows-qt-path >/dev/null || { \
	  echo "No Qt for Windows found: set SHEETPAL_QT_WINDOWS to one, put it in ../shared/qt6-mingw-6.4.2," >&2; \
	  echo "or build it into $(QT_WINDOWS_CACHE) with scripts/build-qt-windows (about an hour on 2 cores)." >&2; \
	  exit 1; }
	cmake -S . -B $(WINDOWS_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64.cmake -DSHEETPAL_QT_WINDOWS=$(QT_WINDOWS) \
		-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake $(CMAKE_FLAGS)

windows: windows-configure
	cmake --build $(WINDOWS_DIR) -j $(WINDOWS_JOBS)

windows-package: windows
	cmake --build $(WINDOWS_DIR) --target windows-package

# The core, command-line and window suites as Windows programs under Wine (the window's on Qt's
# offscreen platform), with one Wine server for all of them.
windows-test: windows
	scripts/with-wine $(WINE_PREFIX) ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j $(WINDOWS_JOBS)

# The editor from the unpacked zip on an Xvfb display, driven with xdotool.
windows-smoke: windows-package
	tests/windows_smoke.sh $(WINDOWS_DIR)/sheetpal-*-windows-x64.zip $(WINE_PREFIX)

# The setup program beside the zip, build-windows/sheetpal-<version>-windows-x64-setup.exe, made
# with NSIS from the zip's folder.
windows-installer: windows
	cmake --build $(WINDOWS_DIR) --target windows-installer

# The installer, built afresh after the zip, in a fresh Wine prefix of its own: install, upgrade
# from an installer of the same files stamped INSTALLER_OLDER_VERSION, the same version again,
# uninstall, nothing left.
INSTALLER_OLDER_VERSION ?= 0.9.0
windows-installer-test: windows-installer
	tests/windows_installer_test.sh $(WINDOWS_DIR)/sheetpal-*-windows-x64-setup.exe \
		$(WINDOWS_DIR)/package/sheetpal-*-windows-x64 $(WINDOWS_DIR)/app/sheetpal.ico \
		$(INSTALLER_OLDER_VERSION) $(WINDOWS_DIR)/installer-test
