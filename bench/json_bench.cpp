// JSON decode and encode of backend-like answers, side by side with RapidJSON and nlohmann/json
// parsing the same text into their DOMs (benchmark-only peers), and the save of every bucket.
// The process runs with the game's start-up allocator settings (Engine::Memory, as
// app/game/main.cpp applies them), which hold for every peer alike; VANTRO_BENCH_DEFAULT_MALLOC=1
// keeps the allocator's defaults instead, for comparison.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchAllocator.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Utils/JsonSerializer.h"
#include "engine/io/Preferences.h"
#include "screens/ProjectSaveDataInterface.h"

using TNCore::Utils::JsonSerializer;
using TNCore::Utils::JsonValue;

namespace {

// A backend answer: {"response":{"status", "time", "resources":[documents...]}} whose documents
// look like level and settings documents (snake_case keys, ids, stamps, floats, nested lists).
std::string MakeBackendDocument(std::size_t targetBytes) {
    // The fixed seed gives repeated runs of one build the same text, which keeps their figures
    // comparable.
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::string out = R"({"response":{"status":200, "time":1577836800123, "resources":[)";
    int index = 0;
    // The size is tested only between documents, so the last one is always completed: the text
    // ends somewhat above the target but stays well-formed.
    while (out.size() < targetBytes) {
        if (index > 0) out += ", ";
        char buf[512];
        // Most fields cycle with the index to vary the content. Index 3, for example, gives
        // version 3, scene "B3", enabled false (3 % 3 is 0), shots 6 and updated_on 1577836802931.
        std::snprintf(buf, sizeof buf,
                      R"({"object_type":"vantro_level", "object_id":"5e%08x%08x", )"
                      R"("updated_on":%lld, "created_on":%lld, "version":%d, "name":"Level %d", )"
                      R"("scene":"B%d", "enabled":%s, "target":%.6f, "shots":%d, )",
                      static_cast<unsigned>(rng()), static_cast<unsigned>(rng()),
                      1577836800000LL + index * 977LL, 1500000000000LL + index * 13LL, index % 7,
                      index, index % 40, (index % 3) ? "true" : "false", unit(rng), 3 + index % 5);
        out += buf;
        out += R"("spawns":[)";
        for (int s = 0; s < 6; ++s) {
            if (s > 0) out += ", ";
            std::snprintf(buf, sizeof buf,
                          R"({"x":%.4f, "y":%.4f, "z":%.4f, "kind":"crate_%d", "hp":%d})",
                          unit(rng) * 10, unit(rng) * 5, unit(rng) * -3, s, 10 + s);
            out += buf;
        }
        out += R"(], "palette":[)";
        for (int c = 0; c < 3; ++c) {
            if (c > 0) out += ", ";
            std::snprintf(buf, sizeof buf, R"([%.3f, %.3f, %.3f, 1.0])", unit(rng), unit(rng),
                          unit(rng));
            out += buf;
        }
        // In a raw string the backslashes reach the JSON text unchanged, so every decoder has to
        // resolve a Unicode escape, escaped quotes and an escaped line break in each document.
        out += R"(], "notes":"caf\u00e9 \"quoted\" line\nbreak"})";
        ++index;
    }
    out += "]}}";
    return out;
}

// Both texts are built on the first call, whichever size is asked for. The benchmarks call this
// ahead of their timed loops, so generation is not measured, and the returned reference stays
// valid until the process exits. An argument of 100 selects the small text, 1024 the large one.
const std::string& Document(int kilobytes) {
    static std::string small = MakeBackendDocument(100 * 1024);
    static std::string large = MakeBackendDocument(1024 * 1024);
    return kilobytes <= 100 ? small : large;
}

void BM_Decode_Framework(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The value lives for one iteration only, so releasing the tree is timed along with
        // building it; the two peers below are measured the same way.
        JsonValue v = JsonSerializer::JsonDecode(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Decode_RapidJSON(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new document per iteration means no memory pool is carried over from the previous
        // parse.
        rapidjson::Document d;
        d.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Decode_Nlohmann(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        nlohmann::json d = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Encode_Framework(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    // Decoding happens once before the loop, so only encoding is timed.
    JsonValue v = JsonSerializer::JsonDecode(text);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto out = JsonSerializer::JsonEncode(v);
        // Throughput counts the bytes this encoder produced rather than the input size, because
        // encoders may differ in spacing and number formatting. Compare time per iteration as well
        // as bytes per second when output sizes differ.
        bytes += out->size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_Encode_RapidJSON(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    rapidjson::Document d;
    d.Parse(text.c_str(), text.size());
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A fresh buffer each time makes this peer pay for growing its output, as the
        // string-returning encoders do.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        d.Accept(writer);
        bytes += buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_Encode_Nlohmann(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    nlohmann::json d = nlohmann::json::parse(text);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Without an indent argument dump writes compact text, matching RapidJSON's plain Writer.
        std::string out = d.dump();
        bytes += out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// A store whose every bucket holds its share of 1,000 values of every kind, in a temporary folder.
class FilledStore {
public:
    // Builds the folder, the preferences in it and then the save store on top, since each needs
    // the one before. The store is given raw pointers to the preferences and to m_interface, so
    // both must outlive it.
    FilledStore() {
        char pattern[] = "/tmp/vantro-bench-XXXXXX";
        m_dir = mkdtemp(pattern);
        m_prefs = std::make_unique<Engine::Preferences>(m_dir / "prefs.sqlite");
        m_store = std::make_unique<TNCore::SaveData::SaveDataManager>("1.2.1.1101", m_prefs.get());
        m_store->Initialise(&m_interface);
        const char* keys[] = {"vendor_id",
                              "stats_boot_count",
                              "ads_watched",
                              "agreed_",
                              "VIDEO_REWARD_KEY_",
                              "repeat_shown_count",
                              "banner_counter",
                              "MUSIC_ENABLED",
                              "RATING_SHOWN",
                              "haptic_enabled",
                              "AB_TEST_GROUP",
                              "item_json",
                              "upgrade_manager_upgrade",
                              "keys_given"};
        // There are 14 keys, so the first six receive 72 values and the rest 71. Because 14 is
        // even, a key sees only two of the four kinds: "vendor_id" gets i = 0, 14, 28 and so on,
        // which alternate between int and long, while "stats_boot_count" alternates between float
        // and string.
        for (int i = 0; i < 1000; ++i) {
            const char* key = keys[i % std::size(keys)];
            // The running number as sub-key keeps all 1,000 entries distinct although the keys
            // repeat.
            std::string sub = std::to_string(i);
            switch (i % 4) {
                case 0:
                    m_store->SetInt(key, sub, i * 7);
                    break;
                case 1:
                    m_store->SetFloat(key, sub, i * 0.37f);
                    break;
                case 2:
                    m_store->SetLong(key, sub, 1577836800000LL + i);
                    break;
                default:
                    m_store->SetString(key, sub, "value text number " + sub);
                    break;
            }
            // One pointer is stored per value, so keys repeat in the list. The pointers refer to
            // string literals and remain valid after the local array is gone.
            m_keys.push_back(key);
        }
        // Writes the initial content now, so the first timed save does not have to include it.
        m_store->Save();
    }
    // The store goes first because it was given a pointer to the preferences; the preferences go
    // next so the database is closed before its folder is removed.
    ~FilledStore() {
        m_store.reset();
        m_prefs.reset();
        std::filesystem::remove_all(m_dir);
    }
    // One change in every bucket, so the next save writes them all.
    void TouchEveryBucket(int round) {
        // The list has 1,000 entries, so this makes 1,000 SetInt calls that rewrite one "round"
        // entry per distinct key. Callers must pass a new round each time, or the values would not
        // change.
        for (const char* key : m_keys) m_store->SetInt(key, "round", round);
    }
    TNCore::SaveData::SaveDataManager& Store() { return *m_store; }

private:
    std::filesystem::path m_dir;
    ProjectSaveDataInterface m_interface;
    std::unique_ptr<Engine::Preferences> m_prefs;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    std::vector<const char*> m_keys;
};

// Writing every bucket (JSON, gzip, Base64, wrapper) and committing the preferences to disk.
void BM_SaveAllBuckets_1000Values(benchmark::State& state) {
    // Filling the store and its first save happen before the loop and are not timed.
    FilledStore filled;
    int round = 0;
    for (auto _ : state) {
        // Touching the buckets is timed together with the save. The pre-increment starts at round
        // 1 and never repeats a value within a run.
        filled.TouchEveryBucket(++round);
        filled.Store().Save();
    }
}

// The same without the disk commit: the store's own share of a save.
void BM_SaveToDiskAllBuckets_1000Values(benchmark::State& state) {
    FilledStore filled;
    int round = 0;
    for (auto _ : state) {
        filled.TouchEveryBucket(++round);
        // The touching cost is the same as in the benchmark above, so the two results can be
        // compared directly.
        filled.Store().SaveToDisk();
    }
}

}  // namespace

BENCHMARK(BM_SaveAllBuckets_1000Values)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToDiskAllBuckets_1000Values)->Unit(benchmark::kMillisecond);
// The argument is the size in kilobytes that Document receives, so all three decoders read
// identical text at each size.
BENCHMARK(BM_Decode_Framework)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode_RapidJSON)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode_Nlohmann)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Encode_Framework)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Encode_RapidJSON)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Encode_Nlohmann)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // A hand-written main is used so that the allocator settings are in place before any
    // benchmark, and so any document or store, allocates memory.
    BenchAllocator::UseGameSettings();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; anything left over, such as a mistyped
    // option, ends the run with status 1 before a benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
