BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps build run test bench install package clean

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

clean:
	rm -rf $(BUILD)
