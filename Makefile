# make run   installs what is missing, builds and starts the program
# make test  the same set-up, then the whole test suite under ASan and UBSan
# make fuzz  the libFuzzer targets (clang), FUZZ_SECONDS each
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all deps build run test bench fuzz install clean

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
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) build-bench $(FUZZ_BUILD)
