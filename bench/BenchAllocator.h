#pragma once
// Benchmarks run with the allocator settings the game applies first thing in main, so a figure
// says what the game pays; VANTRO_BENCH_DEFAULT_MALLOC=1 keeps the C library's defaults to compare.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/io/Memory.h"

namespace BenchAllocator {

/// Applies the game's start-up settings unless asked not to, and records which in the run's
/// context. True when the game's settings are in force.
inline bool UseGameSettings() {
    const char* defaults = std::getenv("VANTRO_BENCH_DEFAULT_MALLOC");
    const bool game =
        !(defaults && std::string(defaults) == "1") && Engine::Memory::KeepFreedMemoryForReuse();
    benchmark::AddCustomContext("allocator", game ? "game start-up settings" : "defaults");
    return game;
}

}  // namespace BenchAllocator
