# Entry points: `make run`, `make test`, `make bench`, `make package`; `make` alone lists them.
BUILD     := build
SAN_BUILD := build-san
JOBS      ?= $(shell nproc)
# cmake --build runs make inside make: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.DEFAULT_GOAL := help
.PHONY: help run test bench package screenshot fuzz rehearse clean

help:
	@echo "E2PR4 Signal Simulator: make targets"
	@echo "  make run         install the program's Debian packages if missing, build the program, start it"
	@echo "  make test        install the test tools too, build everything, run every test"
	@echo "  make bench       build and run the benchmarks"
	@echo "  make package     build the Debian package $(BUILD)/e2pr4sim_<version>_amd64.deb"
	@echo "  make screenshot  remake docs/screenshot.png and docs/screenshot-scale2.png"
	@echo "  make fuzz        fuzz the palette-file reader (FUZZ_SECONDS, default 60)"
	@echo "  make rehearse    as root: make run and make test on a fresh Debian 12 root (ABOUT=PNG: the About box there)"
	@echo "  make clean       remove the build trees"
	@echo "  make help        this list"

# Configures a build tree: $(1) the folder, $(2) extra cmake settings. Settings not
# given keep their cached values, so `make run` reuses a tree `make test` built.
define configure
	@echo "Configuring $(1)"
	@cmake -S . -B $(1) $(2) >/dev/null
endef

run:
	@bash scripts/install-deps program
	$(call configure,$(BUILD),)
	@echo "Building the program"
	@cmake --build $(BUILD) --target e2pr4sim -j $(JOBS)
	@echo "Starting $(BUILD)/app/e2pr4sim"
	@bash scripts/run-program $(BUILD)/app/e2pr4sim

test:
	@bash scripts/install-deps test
	$(call configure,$(BUILD),-DBUILD_TESTING=ON -DE2PR4_BENCHMARKS=ON)
	@echo "Building everything in $(BUILD)"
	@cmake --build $(BUILD) -j $(JOBS)
	$(call configure,$(SAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DE2PR4_SANITIZE=ON -DE2PR4_GUI_TESTS=OFF -DBUILD_TESTING=ON)
	@echo "Building the unit tests with sanitizers in $(SAN_BUILD)"
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	@echo "Running the tests in $(BUILD)"
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@echo "Running the tests in $(SAN_BUILD)"
	@cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS)

bench:
	@bash scripts/install-deps test
	$(call configure,$(BUILD),-DBUILD_TESTING=ON -DE2PR4_BENCHMARKS=ON)
	@echo "Building the benchmarks"
	@cmake --build $(BUILD) -j $(JOBS)
	@bash scripts/run-benchmarks $(BUILD)

package:
	@bash scripts/install-deps program package
	$(call configure,$(BUILD),)
	@echo "Building the program and its package"
	@cmake --build $(BUILD) --target e2pr4sim desktop_files -j $(JOBS)
	@cd $(BUILD) && cpack >/dev/null
	@echo "Wrote $(BUILD)/$$(cd $(BUILD) && ls -t e2pr4sim_*_amd64.deb | head -n1)"

screenshot:
	@bash scripts/install-deps test
	$(call configure,$(BUILD),-DBUILD_TESTING=ON)
	@cmake --build $(BUILD) --target take_screenshot -j $(JOBS)
	@$(BUILD)/tests/gui/take_screenshot docs/screenshot.png
	@$(BUILD)/tests/gui/take_screenshot --scale 2 docs/screenshot-scale2.png
	@echo "Wrote docs/screenshot.png and docs/screenshot-scale2.png"

clean:
	rm -rf $(BUILD) $(SAN_BUILD)

# Fuzzes the palette file loader (libFuzzer, clang) for FUZZ_SECONDS, 60 by default.
fuzz:
	@bash scripts/install-deps fuzz
	@bash tests/fuzz/run-fuzzer build-fuzz

# A newcomer's `make run` and `make test` on a fresh minimal Debian 12 root (as
# root, about 20 minutes); ABOUT=FILE.png also captures the About box there.
rehearse:
	@bash scripts/rehearse-fresh-machine $(if $(ABOUT),--about '$(ABOUT)')
