# SPDX-License-Identifier: GPL-3.0-or-later
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps build run test bench fuzz sanitize install package clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCURIODEX_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/curiodex

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Installs into PREFIX; DESTDIR=/some/stage puts the files under a staging folder instead.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	@cmake --build $(BUILD) --target package
	@ls $(BUILD)/curiodex_*.deb

bench: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCURIODEX_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@echo "Benchmarks are in $(BUILD)/bench/; run each one to see its figures."

# The fuzzing tests with many more inputs than the test suite gives them (same fixed seeds).
FUZZ_ITERATIONS ?= 50000
# The test library stops a test function that runs longer than its watchdog allows (5 minutes by
# default); a long run is given 5 minutes and 100 ms an input, room enough for a sanitized build.
FUZZ_WATCHDOG_MS = $(shell echo $$((300000 + $(FUZZ_ITERATIONS) * 100)))
FUZZ_ENV = CURIODEX_FUZZ_ITERATIONS=$(FUZZ_ITERATIONS) QTEST_FUNCTION_TIMEOUT=$(FUZZ_WATCHDOG_MS) \
	QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

fuzz: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target TestFuzzCsv TestFuzzFilter
	$(FUZZ_ENV) $(BUILD)/tests/fuzz/TestFuzzCsv
	$(FUZZ_ENV) $(BUILD)/tests/fuzz/TestFuzzFilter

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer in a folder of
# its own; the first error stops the test that meets it.
SANITIZE_BUILD ?= build-sanitize
# -O1 keeps the sanitized build quick to compile and its tests quick enough to run.
SANITIZE_FLAGS = -O1 -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
SANITIZE_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:strict_string_checks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt:print_suppressions=0

sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCURIODEX_BUILD_BENCH=OFF \
		"-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" \
		"-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
