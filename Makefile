# The whole set-up on a fresh Debian machine: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: deps configure build test run clean bench package

deps:
	@scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Starts the editor in the build folder, beside a sample sheet written there the first time.
run: build
	@test -f $(BUILD_DIR)/sample.bmp || $(BUILD_DIR)/bin/sheetpal-cli sample $(BUILD_DIR)/sample.bmp
	cd $(BUILD_DIR) && ./bin/sheetpal

package: build
	cmake --build $(BUILD_DIR) --target package

# The benchmarks beside their baselines, in a release build of its own; prints one table.
BENCH_DIR ?= build-bench
bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSHEETPAL_BUILD_BENCH=ON \
		-DSHEETPAL_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target bench-programs
	@bench/run.sh $(BENCH_DIR)

clean:
	rm -rf $(BUILD_DIR)
