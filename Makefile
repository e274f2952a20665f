# Kestra: the two set-up commands are `make run` and `make test`.
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
FUZZ_DIR  ?= build-fuzz
TSAN_DIR  ?= build-tsan
JOBS      ?= $(shell nproc)
CMAKE_FLAGS ?=
CTEST_FLAGS ?= --output-on-failure --timeout 300

PREFIX    ?= /usr/local

.PHONY: all deps build run test bench asan tsan fuzz fuzz-smoke install package clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so Kestra's window cannot open."; \
	  echo "To run it without a screen: QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bin/kestra"; \
	  echo "or under a virtual display: xvfb-run $(BUILD_DIR)/bin/kestra"; \
	  exit 1; \
	fi
	$(BUILD_DIR)/bin/kestra

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) $(CTEST_FLAGS)

bench: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	@for b in $(BUILD_DIR)/bench/*; do if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; done

# The suite under the address and undefined-behaviour sanitizers, built with clang: its
# -Wthread-safety analysis, an error in src/ like every warning there, checks the locks.
LSAN_RUN = LSAN_OPTIONS="suppressions=$(CURDIR)/tests/lsan-suppressions.txt $(LSAN_OPTIONS)"
asan:
	@scripts/install-deps --clang
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DKESTRA_SANITIZE=ON -DKESTRA_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && $(LSAN_RUN) QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) $(CTEST_FLAGS)

# The suite under the thread sanitizer. The map engine's tests need Qt's drawing, so the UI is
# built too; the sanitizer's reports fail the tests (and the data tools run by the build).
TSAN_RUN = TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan-suppressions.txt $(TSAN_OPTIONS)"
tsan: deps
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRA_SANITIZE_THREAD=ON -DKESTRA_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	$(TSAN_RUN) cmake --build $(TSAN_DIR) -j $(JOBS)
	cd $(TSAN_DIR) && $(TSAN_RUN) QT_QPA_PLATFORM=offscreen ctest -j $(JOBS) $(CTEST_FLAGS)

fuzz:
	@scripts/install-deps --clang
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRA_FUZZ=ON -DKESTRA_BUILD_UI=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@echo "Fuzz targets are in $(FUZZ_DIR)/fuzz/; run one with e.g. $(FUZZ_DIR)/fuzz/<target> -max_total_time=300"

# Each fuzz target for FUZZ_SECONDS from its seed corpus; new inputs go to a scratch folder,
# a failing input to $(FUZZ_DIR)/artifacts/.
FUZZ_SECONDS ?= 30
fuzz-smoke: fuzz
	@mkdir -p $(FUZZ_DIR)/artifacts
	@for target in $(FUZZ_DIR)/fuzz/fuzz_*; do \
	  corpus=fuzz/corpus/$${target##*/fuzz_}; scratch=$$(mktemp -d); \
	  echo "== $${target##*/} for $(FUZZ_SECONDS) s from $$corpus"; \
	  $(LSAN_RUN) "$$target" -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/artifacts/ "$$scratch" "$$corpus" > "$$scratch.log" 2>&1; status=$$?; \
	  grep -E "^stat::(number_of_executed_units|new_units_added)" "$$scratch.log"; \
	  if [ "$$status" -ne 0 ]; then tail -n 40 "$$scratch.log"; rm -rf "$$scratch" "$$scratch.log"; \
	    echo "$${target##*/} failed (exit $$status)"; exit 1; fi; \
	  rm -rf "$$scratch" "$$scratch.log"; \
	done

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR) $(FUZZ_DIR)
