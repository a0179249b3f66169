# Two commands for a new machine: `make demo` and `make check`.
# `make demo` installs only what building and running need; `make check`
# also installs what the tests and benchmarks need, and configures the tests.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
# Dependency group of scripts/install-deps, and whether the build has tests.
DEPS_GROUP ?= build
TESTS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all deps build build-asan build-tsan build-fuzz fuzz demo check test install uninstall clean

all: build

deps:
	bash scripts/install-deps $(DEPS_GROUP)

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(if $(TESTS),-DVEXKIT_TESTS=$(TESTS)) \
	  $(if $(INSTALL_PREFIX),-DCMAKE_INSTALL_PREFIX=$(INSTALL_PREFIX))
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVEXKIT_SANITIZE=ON -DVEXKIT_TESTS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# libvex and its thread test, and graph with its reader's test, under
# ThreadSanitizer.
build-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXKIT_THREAD_SANITIZE=ON \
	  -DVEXKIT_TESTS=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS)

demo: build
	bash scripts/demo $(BUILD)

# The whole suite, once in the release build and once under the address and
# undefined-behaviour sanitizers; libvex's thread test and graph's reading
# threads also under the thread sanitizer.
check test: DEPS_GROUP = tests
check test: TESTS = ON
check: build build-asan build-tsan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(TSAN_BUILD) && ctest --output-on-failure -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# make install [PREFIX=/usr/local] [DESTDIR=staging]; make uninstall alike.
install uninstall: INSTALL_PREFIX = $(PREFIX)
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall: build
	DESTDIR="$(DESTDIR)" bash scripts/uninstall $(BUILD) "$(PREFIX)"

# libFuzzer targets (clang): build-fuzz/bin/<name>_fuzz fuzz/corpus/<name>
build-fuzz: DEPS_GROUP = tests
build-fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXKIT_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS)

# make fuzz SECONDS=N: every libFuzzer target for N seconds, FUZZ_JOBS of
# them at once; prints the executions and findings of each target.
SECONDS ?= 60
FUZZ_JOBS ?= $(JOBS)
fuzz: build-fuzz
	bash scripts/fuzz build-fuzz $(SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD)
