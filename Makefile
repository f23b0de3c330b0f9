BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test build setup bench sanitize fuzz format check-format clean

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja: | setup
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: setup $(BUILD)/build.ninja
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/deeplume $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# Leaks are left to the tests that look for them: the system's font and display libraries keep caches
# for the life of the process.
sanitize:
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
		$(MAKE) --no-print-directory test BUILD=build-asan CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DDEEPLUME_SANITIZE=ON"

# The fuzz targets of fuzz/, built with clang and the sanitizers in build-fuzz (not part of the CI).
fuzz:
	@bash scripts/setup.sh fuzz
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DDEEPLUME_FUZZ=ON $(FUZZ_CMAKE_FLAGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_preferences fuzz_scene fuzz_binary_record fuzz_cloud_record \
		fuzz_key_value_document fuzz_score_guard_record

# Formats every C++ file of the tree with the root's .clang-format; check-format only reports (CI runs it).
format: setup
	@bash scripts/format.sh

check-format: setup
	@bash scripts/format.sh --check

bench: build
	@for b in $(BUILD)/bench_*; do $$b; done

clean:
	rm -rf $(BUILD) build-asan build-fuzz
