/*
 * Supplies the main function of a benchmark program: BENCH_MAIN registers the types, then lets the
 * benchmark library read its flags, run and shut down. It defines main, so it is used once per
 * executable, at file scope.
 */
#pragma once
// Benchmarks start as the game does: every module's component types registered before the first run,
// then the benchmark's own types, named in BENCH_MAIN(TypeA, TypeB).
#include <benchmark/benchmark.h>

#include "engine/EngineTypes.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameIdentity.h"
#include "game/GameTypes.h"
#include "tovek/TovekTypes.h"

// The fold over the comma registers the types in the order given. An empty list, as in
// BENCH_MAIN(), adds nothing to the modules' own types.
template <typename... T>
void RegisterBenchTypes() {
    engine::RegisterEngineTypes();
    Tovek::RegisterTovekTypes();
    RegisterGameTypes();
    GameIdentity::ApplyToApplication();
    engine::Resources::SetDefaultContentRoot(DEEPLUME_CONTENT_DIR);
    engine::Resources::SetDefaultGeneratedRoot(DEEPLUME_GENERATED_CONTENT_DIR);
    (engine::RegisterComponent<T>(), ...);
}

// Initialize removes the library's own flags from argv; whatever is left is unknown and ends the
// program with 1 before a benchmark runs.
#define BENCH_MAIN(...)                                                     \
    int main(int argc, char** argv) {                                       \
        RegisterBenchTypes<__VA_ARGS__>();                                  \
        ::benchmark::Initialize(&argc, argv);                               \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        ::benchmark::RunSpecifiedBenchmarks();                              \
        ::benchmark::Shutdown();                                            \
        return 0;                                                           \
    }
