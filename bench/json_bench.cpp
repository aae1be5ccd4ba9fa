// JSON decode and encode of backend-like answers, side by side with RapidJSON and nlohmann/json
// parsing the same text into their DOMs (benchmark-only peers), and the save of every bucket.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "core/Utils/JsonSerializer.h"

using TNCore::Utils::JsonSerializer;
using TNCore::Utils::JsonValue;

namespace {

// A backend answer: {"response":{"status", "time", "resources":[documents...]}} whose documents
// look like level and settings documents (snake_case keys, ids, stamps, floats, nested lists).
std::string MakeBackendDocument(std::size_t targetBytes) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::string out = R"({"response":{"status":200, "time":1577836800123, "resources":[)";
    int index = 0;
    while (out.size() < targetBytes) {
        if (index > 0) out += ", ";
        char buf[512];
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
        out += R"(], "notes":"caf\u00e9 \"quoted\" line\nbreak"})";
        ++index;
    }
    out += "]}}";
    return out;
}

const std::string& Document(int kilobytes) {
    static std::string small = MakeBackendDocument(100 * 1024);
    static std::string large = MakeBackendDocument(1024 * 1024);
    return kilobytes <= 100 ? small : large;
}

void BM_Decode_Framework(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        JsonValue v = JsonSerializer::JsonDecode(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Decode_RapidJSON(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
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
    JsonValue v = JsonSerializer::JsonDecode(text);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto out = JsonSerializer::JsonEncode(v);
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
        std::string out = d.dump();
        bytes += out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

}  // namespace

BENCHMARK(BM_Decode_Framework)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode_RapidJSON)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode_Nlohmann)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Encode_Framework)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Encode_RapidJSON)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Encode_Nlohmann)->Arg(100)->Arg(1024)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
