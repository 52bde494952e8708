# The two commands of the README: `make run` and `make test`. Both install what is missing,
# configure and build first; `make test` runs the layer check (scripts/check-layers) before the
# suite. `make test-asan` runs the suite under ASan and UBSan. `make fuzz` builds the libFuzzer
# programs in a clang tree and runs each for FUZZ_SECONDS, FUZZ_JOBS of them at once (default 1,
# one core each); `make fuzz-smoke` runs each over its corpus only (scripts/fuzz).
# `make bench` prints the performance figures (scripts/bench).
# `make golden-clang` builds and runs the golden determinism test alone with clang (its values
# must equal the GCC builds'). `make test-tsan` runs the threaded parts (the simulator's workers,
# the HTTP tests) under ThreadSanitizer in their own tree (scripts/test-tsan). `make kill-loop`
# and `make soak` play the game for long and check its coins (scripts/kill-loop, scripts/soak);
# `make soak-asan` runs a short soak and kill loop on the sanitizer build.
BUILD_DIR   ?= build
ASAN_DIR    ?= build-asan
TSAN_DIR    ?= build-tsan
FUZZ_DIR    ?= build-fuzz
GOLDEN_DIR  ?= build-golden-clang
FUZZ_SECONDS ?= 60
FUZZ_JOBS   ?= 1
JOBS        ?= $(shell nproc)
WERROR      ?= OFF
CMAKE_FLAGS ?=
ARGS        ?=

.PHONY: all deps configure build run check-layers test test-asan test-tsan golden-clang fuzz fuzz-smoke bench bench-programs kill-loop soak soak-asan install clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -DSUNDRAL_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/app/sundral --local-services $(ARGS)

# an include against the layers of docs/ARCHITECTURE.md fails here with its file and line
check-layers:
	./scripts/check-layers

test: check-layers build
	SDL_AUDIODRIVER=dummy ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The sanitizer tree: Debug (assert() on, no NDEBUG) built at -O1 with its debug info, as ASan
# advises: the sanitized game runs about twice as fast as at -O0 (the tests' own files stay at
# -O0, tests/CMakeLists.txt).
ASAN_CONFIGURE = cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" \
                 -DSUNDRAL_SANITIZE=ON -DSUNDRAL_BENCHMARKS=OFF -DSUNDRAL_WERROR=$(WERROR) $(CMAKE_FLAGS)

test-asan: deps
	$(ASAN_CONFIGURE)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# Debian's clang (the fuzz tree's compiler, installed with FUZZ=1); the golden binary and what it
# links, nothing else
golden-clang:
	FUZZ=1 ./scripts/install-deps
	cmake -S . -B $(GOLDEN_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	      -DSUNDRAL_BENCHMARKS=OFF -DSUNDRAL_WERROR=$(WERROR) -DCMAKE_CXX_FLAGS=-Wno-unknown-warning-option $(CMAKE_FLAGS)
	cmake --build $(GOLDEN_DIR) -j $(JOBS) --target golden_tests
	cd $(GOLDEN_DIR) && SDL_AUDIODRIVER=dummy ./tests/app/golden_tests

test-tsan:
	TSAN_DIR=$(TSAN_DIR) JOBS=$(JOBS) WERROR=$(WERROR) ./scripts/test-tsan

fuzz:
	FUZZ_DIR=$(FUZZ_DIR) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) JOBS=$(JOBS) WERROR=$(WERROR) ./scripts/fuzz run

fuzz-smoke:
	FUZZ_DIR=$(FUZZ_DIR) FUZZ_JOBS=$(FUZZ_JOBS) JOBS=$(JOBS) WERROR=$(WERROR) ./scripts/fuzz smoke

# the figures of docs/PERFORMANCE.md as tables, each with its command and target (scripts/bench;
# BENCH_ARGS=--help lists its options); bench-programs runs every Google Benchmark program of bench/
BENCH_ARGS ?=
bench: build
	./scripts/bench --build $(BUILD_DIR) $(BENCH_ARGS)

bench-programs: build
	@for b in $(BUILD_DIR)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

# SIGKILL at random moments during autoplay, the saved game checked against the coin journal
# after each kill (scripts/kill-loop); the starts take the reel machine (with its bonus games and
# double-up) and the cascade machine in turn.
KILLS ?= 200
KILL_SCENES ?= Plumtide,CascadeSlots
kill-loop: build
	./scripts/kill-loop --kills $(KILLS) --scenes $(KILL_SCENES) --sundral $(BUILD_DIR)/app/sundral

# The long soak: SPINS of autoplay on Plumtide on a fresh folder, the coins, the log and the
# footprint checked, the memory series drawn to docs/soak-memory.png (scripts/soak).
SPINS ?= 100000
soak: build
	./scripts/soak --spins $(SPINS) --sundral $(BUILD_DIR)/app/sundral --png docs/soak-memory.png

# The soak's first ASAN_SOAK_SPINS spins and a few kills with a last run to the end, on the
# sanitizer build (the tree of make test-asan: CI runs it after the suite there; leaks are
# reported at the last run's exit).
ASAN_SOAK_SPINS ?= 5000
SANITIZER_ENV = SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
soak-asan: deps
	$(ASAN_CONFIGURE)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	$(SANITIZER_ENV) ./scripts/soak --spins $(ASAN_SOAK_SPINS) --sundral $(ASAN_DIR)/app/sundral
	$(SANITIZER_ENV) ./scripts/kill-loop --kills 3 --max-wait 4 --finish-spins 20 --scenes $(KILL_SCENES) \
	  --sundral $(ASAN_DIR)/app/sundral

# the programs, the game's data, the desktop file, the icons and the man page under PREFIX
# (DESTDIR=/tmp/stage for a staged install, as packagers do)
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR) $(FUZZ_DIR) $(GOLDEN_DIR)
