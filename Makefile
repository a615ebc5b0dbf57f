# make demo   installs missing packages, builds the demo host program and the plug-in (nothing else), runs the demo
# make test   installs missing packages, builds the library and its tests, runs every test
#             SANITIZE=1: the same with Clang, AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan
# make bench  builds and runs the benchmarks (an optimised build without sanitizers, in build-bench)
# make bench-compile  builds make bench's tree without running anything (CI)
# make fuzz   builds the libFuzzer targets with clang and runs each briefly
# make clang  builds the whole tree with clang (warnings are errors under both compilers)
# make benches-compile  also builds the benchmarks in the test tree ($(BUILD)), without running them
#             (CI, in the Clang tree)
SANITIZE ?= 0
JOBS ?= $(shell nproc)
BUILD := build
CMAKE_FLAGS := -G Ninja -DKELVO_SANITIZE=OFF
ifeq ($(SANITIZE),1)
BUILD := build-asan
# One Clang tree serves the sanitizers and Clang's warnings. Line tables are
# all a sanitizer's report needs, and far cheaper to compile and link than
# full debugging information.
SANITIZED_FLAGS := -O2 -gline-tables-only -DNDEBUG
CMAKE_FLAGS := -G Ninja -DKELVO_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(SANITIZED_FLAGS)" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(SANITIZED_FLAGS)"
endif

.PHONY: deps configure build demo test bench bench-compile benches-compile fuzz clang clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DKELVO_BENCH=OFF >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

demo: configure
	@cmake --build $(BUILD) -j $(JOBS) --target kelvo_host_demo
	@$(BUILD)/host/kelvo_host_demo --db $(BUILD)/demo/kelvo_demo.db --out $(BUILD)/demo

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

benches-compile: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DKELVO_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

bench-compile: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVO_TESTS=OFF -DKELVO_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS)

# Every benchmark runs to its end: a goal missed is one of its figures. The
# few whose exit status is a check (a leak, a wrong result, memory past its
# bound) are named at the end, and make bench then fails.
bench: bench-compile
	@failed=; for b in $$(find build-bench/bench -type f -executable -name 'bench_*' | sort); do \
	  echo "== $$b"; $$b || failed="$$failed $${b##*/}"; done; \
	  if [ -n "$$failed" ]; then echo "== benchmarks that failed their check:$$failed"; exit 1; fi

fuzz: deps
	@scripts/run-fuzzers.sh $(or $(FUZZ_SECONDS),20)

clang: deps
	@CC=clang CXX=clang++ cmake -S . -B build-clang -G Ninja >/dev/null
	@cmake --build build-clang -j $(JOBS)

clean:
	rm -rf build build-asan build-bench build-fuzz build-clang
