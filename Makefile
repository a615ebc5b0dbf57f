# make demo   installs missing packages, builds, runs the demo host program
# make test   installs missing packages, builds, runs every test (SANITIZE=1 for ASan+UBSan)
# make bench  builds and runs the benchmarks (an optimised build without sanitizers)
# make fuzz   builds the libFuzzer targets with clang and runs each briefly
# make clang  builds the whole tree with clang (warnings are errors under both compilers)
SANITIZE ?= 0
JOBS ?= $(shell nproc)
BUILD := build
ifeq ($(SANITIZE),1)
BUILD := build-asan
endif
CMAKE_FLAGS := -G Ninja -DKELVO_SANITIZE=$(if $(filter 1,$(SANITIZE)),ON,OFF)

.PHONY: deps configure build demo test bench fuzz clang clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

demo: build
	@$(BUILD)/host/kelvo_host_demo --db $(BUILD)/demo/kelvo_demo.db --out $(BUILD)/demo

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVO_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in $$(find build-bench/bench -type f -executable -name 'bench_*' | sort); do echo "== $$b"; $$b || exit 1; done

fuzz: deps
	@scripts/run-fuzzers.sh $(or $(FUZZ_SECONDS),20)

clang: deps
	@CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja >/dev/null
	@cmake --build build-clang -j $(JOBS)

clean:
	rm -rf build build-asan build-bench build-fuzz build-clang
