# Front door: `make run` and `make test` do all the set-up on a fresh Debian machine.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

DEB_PACKAGES := cmake make g++ pkg-config googletest libgtest-dev libbenchmark-dev \
	libcli11-dev libsleef-dev qemu-user qt6-base-dev qt6-svg-dev libqt6svg6 qt6-charts-dev libqt6opengl6-dev libgl-dev \
	xvfb xauth fonts-dejavu-core fonts-liberation2 \
	dpkg-dev desktop-file-utils appstream help2man lintian \
	pybind11-dev python3-pybind11 python3-numpy python3-xarray python3-dask python3-distributed \
	python3-netcdf4 python3-pytest python3-pandas python3-venv python3-pip python3-setuptools python3-wheel

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run test test-sanitize bench fuzz package clean

all: build

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing missing packages:" $$missing; \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
		$(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer
# (float-cast-overflow included); any report fails the run. The Python package is left
# out: Debian's python3 is not built with the sanitizer runtime, which must load first.
# The sanitizers do the checking the hardening flags would, so those are left out here
# and in the fuzzing build.
SAN_FLAGS := -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer
test-sanitize: deps
	cmake -S . -B build-san -DCMAKE_BUILD_TYPE=Debug -DVAPOMIR_BUILD_BENCH=OFF -DVAPOMIR_BUILD_PYTHON=OFF -DVAPOMIR_HARDENING=OFF \
		"-DCMAKE_CXX_FLAGS=$(SAN_FLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(SAN_FLAGS)"
	cmake --build build-san -j $(JOBS)
	cd build-san && QT_QPA_PLATFORM=offscreen \
		ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "No display available: run it under a virtual display with 'xvfb-run -a $(BUILD_DIR)/app/vapomir'."; \
	else \
		$(BUILD_DIR)/app/vapomir; \
	fi

# Every benchmark in a Release build of its own, one after another so none slows another:
# calc_eto per method, the standard methods' chains, the batch tool (daily, FAO-56, hours
# against days), start-up against a bare Qt window (Xvfb and offscreen), Calculate presses
# as the details table grows to 30,000 columns, the record window on a century of days,
# and the Python package on arrays and on a Dask grid.
bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS) --target vapomir-bench standard-bench batch_bench_gen \
		vapomir-batch vapomir bare_window startup_bench_driver press_bench_driver record_bench_driver _vapomir
	build-bench/bench/vapomir-bench
	build-bench/bench/standard-bench
	@echo "== batch tool"
	cmake --build build-bench --target batch_bench
	cmake --build build-bench --target batch_bench_fao56
	@echo "== batch tool, hours against days"
	cmake --build build-bench --target batch_hourly_bench
	@echo "== start-up"
	cmake --build build-bench --target startup_bench
	@echo "== Calculate presses"
	cmake --build build-bench --target press_bench
	@echo "== record window"
	cmake --build build-bench --target record_bench
	@echo "== Python package"
	cmake --build build-bench --target python_bench

# libFuzzer targets under clang with AddressSanitizer and UndefinedBehaviorSanitizer,
# each run for FUZZ_SECONDS; crashes are left in build-fuzz/ as crash-* files.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := fuzz_typed_text fuzz_patterns fuzz_calc fuzz_csv fuzz_hourly_csv fuzz_standard
FUZZ_SAN := -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all
FUZZ_PACKAGES := clang libclang-rt-dev
fuzz: deps
	@$(MAKE) --no-print-directory deps DEB_PACKAGES="$(FUZZ_PACKAGES)"
	CXX=clang++ cmake -S . -B build-fuzz -DVAPOMIR_FUZZ=ON -DVAPOMIR_BUILD_UI=OFF -DVAPOMIR_HARDENING=OFF \
		-DVAPOMIR_BUILD_BENCH=OFF -DBUILD_TESTING=OFF "-DCMAKE_CXX_FLAGS=$(FUZZ_SAN)"
	cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p build-fuzz/corpus/$$t; \
		echo "== $$t ($(FUZZ_SECONDS) s)"; \
		(cd build-fuzz && fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 corpus/$$t $(CURDIR)/fuzz/corpus/$$t 2>&1 \
			| grep -E '^(Done|stat::number_of_executed_units)|ERROR|invariant') || exit 1; \
	done

# The Debian package (dependencies from dpkg-shlibdeps), left in $(BUILD_DIR)/.
package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
