// Cost of the preferences store's two disk moments: opening (load + integrity check) and Save.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/io/Preferences.h"

namespace {
std::filesystem::path MakeFolder() {
    // mkdtemp overwrites the six X characters in place, so the string must be writable and
    // afterwards holds the real folder name.
    std::string pattern = std::filesystem::temp_directory_path() / "vantro-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return std::filesystem::temp_directory_path();
    return pattern;
}

void Fill(Engine::Preferences& store, int keys, int generation) {
    for (int i = 0; i < keys; ++i) {
        // The letter changes with each generation, so a later Fill really alters every value:
        // generation 1 writes 'b', 25 writes 'z', and 26 wraps back to 'a'.
        store.SetString("key " + std::to_string(i), std::string(200, 'a' + generation % 26));
    }
}
}  // namespace

// Saving N changed string entries of 200 bytes in one transaction.
static void BM_SaveChangedKeys(benchmark::State& state) {
    const auto folder = MakeFolder();
    {
        // The inner scope closes the store before its folder is deleted.
        Engine::Preferences store(folder / "prefs.sqlite");
        int generation = 0;
        for (auto _ : state) {
            // Setting the entries is inside the timed loop, so the figure covers Fill as well as
            // Save.
            Fill(store, static_cast<int>(state.range(0)), ++generation);
            benchmark::DoNotOptimize(store.Save());
        }
    }
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveChangedKeys)->Arg(1)->Arg(100)->Arg(1000);

// Opening a store of N entries.
static void BM_OpenStore(benchmark::State& state) {
    const auto folder = MakeFolder();
    {
        Engine::Preferences store(folder / "prefs.sqlite");
        Fill(store, static_cast<int>(state.range(0)), 0);
        store.Save();
    }
    for (auto _ : state) {
        // The store is also destroyed within the iteration, so closing it is part of the measured
        // time.
        Engine::Preferences store(folder / "prefs.sqlite");
        benchmark::DoNotOptimize(store.HasKey("key 0"));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OpenStore)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
