BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test build setup bench sanitize fuzz soak format check-format clean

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

SANITIZE_CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=Debug -DDEEPLUME_SANITIZE=ON
# Leaks are left to the tests that look for them: the system's font and display libraries keep caches
# for the life of the process.
sanitize:
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
		$(MAKE) --no-print-directory test BUILD=build-asan CMAKE_FLAGS="$(SANITIZE_CMAKE_FLAGS)"

# Reliability trials of the real executable (tools/soak, see the README): seeded random play of
# SOAK_EXE, then kills during saves and the kill harness's own check on the sanitizer build, whose save
# probes stop the game at each step of a save. Their work folders are in build-soak/.
SOAK_EXE ?= $(BUILD)/deeplume
SOAK_PLAY ?= --runs 4 --frames 108000 --long-frames 1080000
SOAK_KILL ?= --tries 100
soak: build
	@$(MAKE) --no-print-directory build-asan/build.ninja BUILD=build-asan CMAKE_FLAGS="$(SANITIZE_CMAKE_FLAGS)"
	@cmake --build build-asan -j $(JOBS) --target deeplume soak
	@export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1; status=0; \
		$(BUILD)/soak play --exe $(SOAK_EXE) --work build-soak/play $(SOAK_PLAY) || status=1; \
		build-asan/soak kill --exe build-asan/deeplume --work build-soak/kill $(SOAK_KILL) || status=1; \
		build-asan/soak check --exe build-asan/deeplume --work build-soak/check --tries 40 || status=1; \
		exit $$status

# The fuzz targets of fuzz/, built with clang and the sanitizers in build-fuzz (not part of the CI); with
# FUZZ_SECONDS=N each then runs N seconds from its seed corpus (scripts/fuzz.sh).
fuzz:
	@bash scripts/setup.sh fuzz
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DDEEPLUME_FUZZ=ON $(FUZZ_CMAKE_FLAGS) >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_preferences fuzz_scene fuzz_binary_record fuzz_cloud_record \
		fuzz_key_value_document fuzz_score_guard_record
	@[ -z "$(FUZZ_SECONDS)" ] || bash scripts/fuzz.sh $(FUZZ_SECONDS)

# Formats every C++ file of the tree with the root's .clang-format; check-format only reports (CI runs it).
format: setup
	@bash scripts/format.sh

check-format: setup
	@bash scripts/format.sh --check

bench: build
	@for b in $(BUILD)/bench_*; do $$b; done

clean:
	rm -rf $(BUILD) build-asan build-fuzz build-soak
