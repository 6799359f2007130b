# Entry points: `make run`, `make test`, `make bench`.
BUILD     := build
SAN_BUILD := build-san
JOBS      ?= $(shell nproc)

.PHONY: deps build build-san run test bench screenshot clean

deps:
	@bash scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-san: deps
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DE2PR4_SANITIZE=ON -DE2PR4_GUI_TESTS=OFF >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)

run: build
	@bash scripts/run-program $(BUILD)/app/e2pr4sim

test: build build-san
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/run-benchmarks $(BUILD)

screenshot: build
	@$(BUILD)/tests/gui/take_screenshot docs/screenshot.png
	@$(BUILD)/tests/gui/take_screenshot --scale 2 docs/screenshot-scale2.png
	@echo "wrote docs/screenshot.png and docs/screenshot-scale2.png"

clean:
	rm -rf $(BUILD) $(SAN_BUILD)

# Fuzzes the palette file loader (libFuzzer, clang) for FUZZ_SECONDS, 60 by default.
.PHONY: fuzz
fuzz: deps
	@bash tests/fuzz/run-fuzzer build-fuzz
