# Drives CMake. On a fresh clone: `make demo` and `make test`.
BUILD   ?= build
ASAN    ?= build-asan
FUZZ    ?= build-fuzz
PREFIX  ?= /usr/local
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# Debian packages a build needs beyond what every machine of ours has, each
# with a file it installs (a shell pattern), by which `make deps` sees it is there.
# libclang-rt-14-dev brings FuzzedDataProvider.h (the fuzz replay tests) and
# the fuzzer runtime (`make fuzz`).
DEB_NEEDS := \
  cmake:/usr/bin/cmake \
  ninja-build:/usr/bin/ninja \
  g++:/usr/bin/g++ \
  clang:/usr/bin/clang++ \
  libgtest-dev:/usr/include/gtest/gtest.h \
  libgmock-dev:/usr/include/gmock/gmock.h \
  libbenchmark-dev:/usr/include/benchmark/benchmark.h \
  nlohmann-json3-dev:/usr/include/nlohmann/json.hpp \
  libcli11-dev:/usr/include/CLI/CLI.hpp \
  libdtl-dev:/usr/include/dtl/dtl.hpp \
  libclang-rt-14-dev:/usr/lib/llvm-*/lib/clang/*/include/fuzzer/FuzzedDataProvider.h

.PHONY: all deps configure build test demo bench fuzz install package asan clean

all: build

# Installs what is missing when run as root (apt-get update first when apt has
# no package lists yet, and again when an install fails on stale ones);
# otherwise prints the commands to run.
deps:
	@missing=""; for need in $(DEB_NEEDS); do \
	  set -- $${need#*:}; [ -e "$$1" ] || missing="$$missing $${need%%:*}"; \
	done; \
	[ -z "$$missing" ] && exit 0; \
	if [ "$$(id -u)" != 0 ]; then \
	  echo "Missing Debian packages:$$missing"; \
	  echo "Run: sudo apt-get update && sudo apt-get install -y$$missing"; exit 1; \
	fi; \
	echo "Installing Debian packages:$$missing"; \
	export DEBIAN_FRONTEND=noninteractive; \
	if ! ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then apt-get update; fi; \
	apt-get install -y $$missing || { apt-get update && apt-get install -y $$missing; }

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	@sh examples/demo.sh $(BUILD)

bench: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	@sh bench/run.sh $(BUILD)

asan: deps
	cmake -S . -B $(ASAN) -G Ninja -DWEX_SANITIZE=ON -DWEX_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

fuzz: deps
	cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DWEX_FUZZ=ON -DWEX_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ) -j $(JOBS)
	@sh tests/fuzz/run.sh $(FUZZ) $${FUZZ_SECONDS:-60}

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package of the program, its packages, the SDK and the manual page.
package: build
	cmake --build $(BUILD) --target package
	@echo "Install it with: sudo apt install ./$$(ls $(BUILD)/package/wexhost_*.deb)"

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
