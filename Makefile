# Drives CMake. On a fresh clone: `make demo` and `make test`.
BUILD   ?= build
ASAN    ?= build-asan
FUZZ    ?= build-fuzz
PREFIX  ?= /usr/local
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# SKIPS=fail: `make test` fails when a test was skipped (CI installs every tool).
SKIPS   ?=

# Debian packages, each with a file it installs (a shell pattern), by which
# `make deps` sees it is there. DEB_NEEDS: what the build, `make demo` and
# `make test` need, all the tests' tools among them (fpc and its sources for
# ClassTools' corpus and case tables, Neovim for the language server's
# real-client test), so that `make test` skips none. libclang-rt-14-dev
# brings FuzzedDataProvider.h, which the fuzz replay tests of `make test` read
# their inputs with (and the fuzzer runtime of `make fuzz`).
DEB_NEEDS := \
  cmake:/usr/bin/cmake \
  ninja-build:/usr/bin/ninja \
  g++:/usr/bin/g++ \
  libgtest-dev:/usr/include/gtest/gtest.h \
  libgmock-dev:/usr/include/gmock/gmock.h \
  nlohmann-json3-dev:/usr/include/nlohmann/json.hpp \
  libcli11-dev:/usr/include/CLI/CLI.hpp \
  libdtl-dev:/usr/include/dtl/dtl.hpp \
  libclang-rt-14-dev:/usr/lib/llvm-*/lib/clang/*/include/fuzzer/FuzzedDataProvider.h \
  fpc:/usr/bin/fpc \
  fpc-source-3.2.2:/usr/share/fpcsrc/3.2.2 \
  neovim:/usr/bin/nvim
# DEB_EXTRA: what `make fuzz` (clang) and `make bench` (Google Benchmark) add,
# installed when they run. `make asan` adds nothing: g++ brings its sanitizers.
DEB_EXTRA := \
  clang:/usr/bin/clang++ \
  libbenchmark-dev:/usr/include/benchmark/benchmark.h

# DEB_VSIX: what `make vsix` (and so `make package`) needs to build the VS Code
# extension; its npm modules come from the npm registry.
DEB_VSIX := \
  nodejs:/usr/bin/node \
  npm:/usr/bin/npm

# The benchmarks build where Google Benchmark is installed (`make bench` installs it).
BENCH_DEFAULT := $(if $(wildcard /usr/include/benchmark/benchmark.h),ON,OFF)

.PHONY: all deps deps-extra configure build test demo bench fuzz install vsix package asan clean

all: build

# $(call install_debs,NEEDS,PURPOSE): installs the packages of NEEDS that are
# missing, when run as root (apt-get update first when apt has no package
# lists yet, and again when an install fails on stale ones); its first line
# says how many packages that is, with what they depend on, and how much they
# take. Otherwise prints the commands to run.
define install_debs
	@missing=""; for need in $(1); do \
	  set -- $${need#*:}; [ -e "$$1" ] || missing="$$missing $${need%%:*}"; \
	done; \
	[ -z "$$missing" ] && exit 0; \
	if [ "$$(id -u)" != 0 ]; then \
	  echo "Missing Debian packages for $(2):$$missing"; \
	  echo "Run as root: apt-get update && apt-get install -y --no-install-recommends$$missing"; \
	  echo "(as another user, with sudo before each apt-get)"; exit 1; \
	fi; \
	export DEBIAN_FRONTEND=noninteractive LC_ALL=C; \
	if ! ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then apt-get update -qq; fi; \
	plan=$$(apt-get install --assume-no --no-install-recommends $$missing 2>&1 || true); \
	count=$$(printf '%s\n' "$$plan" | sed -n 's/.* \([0-9][0-9]*\) newly installed.*/\1/p'); \
	disk=$$(printf '%s\n' "$$plan" | sed -n 's/^After this operation, \(.*\) of additional disk space will be used\./\1/p'); \
	fetch=$$(printf '%s\n' "$$plan" | sed -n 's/^Need to get \([0-9.,]* [kMG]*B\).*/\1/p'); \
	echo "Installing $${count:-?} Debian packages ($${disk:-? MB} on disk, $${fetch:-?} to download) for $(2):$$missing"; \
	apt-get install -y -q --no-install-recommends $$missing || \
	  { apt-get update -qq && apt-get install -y -q --no-install-recommends $$missing; }
endef

deps:
	$(call install_debs,$(DEB_NEEDS),the build and its tests)

deps-extra: deps
	$(call install_debs,$(DEB_EXTRA),make fuzz and make bench)

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DWEX_BENCH=$(BENCH_DEFAULT) $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Ends with a line naming each skipped test and why, or saying that all ran.
test: build
	@status=0; ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) || status=$$?; \
	  sh tests/skipped.sh $(BUILD) $(SKIPS) || status=1; exit $$status

demo: build
	@sh examples/demo.sh $(BUILD)

bench: deps-extra
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEX_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	@sh bench/run.sh $(BUILD)

asan: deps
	cmake -S . -B $(ASAN) -G Ninja -DWEX_SANITIZE=ON -DWEX_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

fuzz: deps-extra
	cmake -S . -B $(FUZZ) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DWEX_FUZZ=ON -DWEX_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ) -j $(JOBS)
	@sh tests/fuzz/run.sh $(FUZZ) $${FUZZ_SECONDS:-60}

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The VS Code extension of editors/vscode/, with its npm modules inside:
# $(BUILD)/editors/wexhost.vsix.
vsix:
	$(call install_debs,$(DEB_VSIX),the VS Code extension)
	sh editors/build-vsix.sh $(BUILD)

# The Debian package of the program, its packages, the SDK, the manual page
# and the VS Code extension.
package: build vsix
	cmake --build $(BUILD) --target package
	@echo "Install it (as root) with: apt install ./$$(ls $(BUILD)/package/wexhost_*.deb)"

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
