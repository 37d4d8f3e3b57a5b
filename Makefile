# make run   installs what is missing, builds and starts the program
# make test  the same set-up, then the whole test suite under ASan and UBSan
# make fuzz  the libFuzzer targets (clang), FUZZ_SECONDS each (FUZZ_RUNS inputs at most, from
#            the seed FUZZ_SEED when set, random otherwise)
# make package       the Debian package, from an optimised build with Debian's hardening flags
# make package-test  checks that package, installs it, starts it under Xvfb, removes it (root)
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?=
FUZZ_SEED ?=
PACKAGE_BUILD ?= build-package
# Where docs/screenshot.png is published on the web, for software centres (none by default).
SCREENSHOT_URL ?=
# The compiler and linker flags Debian builds its own packages with, hardening included.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

.PHONY: all deps build run test bench fuzz package package-test install clean mutate

all: build

deps:
	@tools/bootstrap.sh

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_TESTS=OFF

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j$(JOBS) --target vx4800-settings

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "No display: run it under Xvfb with 'xvfb-run -a $(BUILD)/vx4800-settings'"; exit 1; fi
	$(BUILD)/vx4800-settings

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON -DVX_TESTS=ON
	cmake --build $(TEST_BUILD) -j$(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVX_TESTS=OFF -DVX_BENCH=ON
	cmake --build build-bench -j$(JOBS)
	QT_QPA_PLATFORM=offscreen build-bench/bench/vx_bench

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_C_COMPILER=clang -DVX_FUZZ=ON -DVX_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers
	FUZZ_RUNS="$(FUZZ_RUNS)" FUZZ_SEED="$(FUZZ_SEED)" fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

package: deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DVX_TESTS=OFF \
	    -DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	    -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CXXFLAGS) $$($(DEB_FLAGS) CPPFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" -DVX_SCREENSHOT_URL="$(SCREENSHOT_URL)"
	cmake --build $(PACKAGE_BUILD) -j$(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

package-test: package
	tests/package/run_package_test.sh $(PACKAGE_BUILD)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench $(FUZZ_BUILD) $(PACKAGE_BUILD)

# Plausible faults put into a copy of the sources one at a time, to see which
# the tests catch (tools/mutations.txt; long: run by hand).
mutate: deps
	tools/mutate.py
