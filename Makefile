# Thin wrapper over CMake and CTest.
#   make run    builds the release engine and starts it (reads UCI from the terminal)
#   make test   builds and passes every test, also under ThreadSanitizer and ASan + UBSan
# JOBS sets the parallel build and test jobs (default: every core), e.g. make test JOBS=4.
JOBS    ?= $(shell nproc)
RELEASE := build/release
SANITIZED := build/sanitize
TSANITIZED := build/tsan

.PHONY: all build engine run test test-release test-tsan test-sanitize deps clean help

all: build

help:
	@echo "make run    build the release engine and start it"
	@echo "make test   build and run every test (release and sanitizer builds)"
	@echo "make clean  remove build/"

deps:
	@bash tools/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS)

# Only what "make run" starts: the engine, the default Book.db and the bitbase library
# beside it, not the tests and tools.
engine: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS) --target orbenil default_book egbb_x86

run: engine
	cd $(RELEASE) && ./orbenil

test-release: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DWERROR=ON
	cmake --build $(RELEASE) -j $(JOBS)
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS) --timeout 600

test-sanitize: deps
	cmake -S . -B $(SANITIZED) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DWERROR=ON
	cmake --build $(SANITIZED) -j $(JOBS)
	cd $(SANITIZED) && ctest --output-on-failure -j $(JOBS) --timeout 900 -LE nosanitize

# The multi-thread searches against the engine built with ThreadSanitizer; only the engine
# and that test program are built (tests/shell/tsan.cmake).
test-tsan: deps
	cmake -S . -B $(TSANITIZED) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSAN=ON -DWERROR=ON
	cmake --build $(TSANITIZED) -j $(JOBS) --target test_tsan
	cd $(TSANITIZED) && ctest --output-on-failure -j $(JOBS) --timeout 600 -L tsan

# The sanitizer run comes last so that its CTest summary closes the output.
test: test-release fuzz-short valgrind test-tsan test-sanitize

# The libFuzzer targets, a minute each with a fixed seed, two at a time
# (bench/fuzz.sh runs them longer, with random seeds).
.PHONY: fuzz-short
fuzz-short: deps
	FUZZ_SEED=1 bash bench/fuzz.sh 60

# A scripted session under valgrind memcheck, about 20 s (bench/valgrind.sh).
.PHONY: valgrind
valgrind: deps
	bash bench/valgrind.sh

clean:
	rm -rf build
