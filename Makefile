# Thin wrapper over CMake and CTest.
#   make run    builds the release engine and starts it (reads UCI from the terminal)
#   make test   builds and passes every test, also under ThreadSanitizer and ASan + UBSan
# JOBS sets the parallel build and test jobs (default: every core), e.g. make test JOBS=4.
JOBS    ?= $(shell nproc)
RELEASE := build/release
SANITIZED := build/sanitize
TSANITIZED := build/tsan

# Each step that runs tests sees HOME as an empty folder under build/home/ and fails when
# it leaves anything there (tests/with_empty_home.sh).
EMPTY_HOME := bash tests/with_empty_home.sh $(CURDIR)/build/home

.PHONY: all build engine run test test-release test-tsan test-sanitize deps deps-run clean help

all: build

help:
	@echo "make run    build the release engine and start it"
	@echo "make test   build and run every test (release and sanitizer builds)"
	@echo "make clean  remove build/"

# Debian packages (tools/install-deps.sh): "run" for building and running the engine,
# "test" for those and everything the tests use besides.
deps-run:
	@bash tools/install-deps.sh run

deps:
	@bash tools/install-deps.sh test

build: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS)

# Only what "make run" starts: the engine, the default Book.db and the bitbase library
# beside it, not the tests and tools; GoogleTest is not needed (the tests are configured
# only when it is installed).
engine: deps-run
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS) --target orbenil default_book egbb_x86

run: engine
	@echo "Orbenil reads UCI commands from this terminal, one a line. Try:"
	@echo "  uci               identification and options"
	@echo "  position startpos"
	@echo "  go depth 10       search, then bestmove"
	@echo "  perft 5           count the moves to depth 5"
	@echo "  bench             the built-in benchmark"
	@echo "  quit"
	@cd $(RELEASE) && ./orbenil

test-release: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DWERROR=ON -DORBENIL_TESTS=ON
	cmake --build $(RELEASE) -j $(JOBS)
	$(EMPTY_HOME) ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS) --timeout 600

test-sanitize: deps
	cmake -S . -B $(SANITIZED) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DWERROR=ON -DORBENIL_TESTS=ON
	cmake --build $(SANITIZED) -j $(JOBS)
	$(EMPTY_HOME) ctest --test-dir $(SANITIZED) --output-on-failure -j $(JOBS) --timeout 900 -LE nosanitize

# The multi-thread searches against the engine built with ThreadSanitizer; only the engine
# and that test program are built (tests/shell/tsan.cmake).
test-tsan: deps
	cmake -S . -B $(TSANITIZED) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSAN=ON -DWERROR=ON -DORBENIL_TESTS=ON
	cmake --build $(TSANITIZED) -j $(JOBS) --target test_tsan
	$(EMPTY_HOME) ctest --test-dir $(TSANITIZED) --output-on-failure -j $(JOBS) --timeout 600 -L tsan

# The sanitizer run comes last so that its CTest summary closes the output.
test: test-release fuzz-short valgrind test-tsan test-sanitize

# The libFuzzer targets, a minute each with a fixed seed, two at a time
# (bench/fuzz.sh runs them longer, with random seeds).
.PHONY: fuzz-short
fuzz-short: deps
	FUZZ_SEED=1 $(EMPTY_HOME) bash bench/fuzz.sh 60

# A scripted session under valgrind memcheck, about 20 s (bench/valgrind.sh).
.PHONY: valgrind
valgrind: deps
	$(EMPTY_HOME) bash bench/valgrind.sh

clean:
	rm -rf build
