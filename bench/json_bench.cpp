// Reading outside JSON: the depth limit must cost linear time, so a long flat document
// (a replay of many events, a big level) parses at the library's own speed.
#include "engine/JsonFile.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string FlatArray(int n) {
    std::string text = "[";
    for (int i = 0; i < n; ++i)
        text += i ? ",0" : "0";
    return text + "]";
}

std::string Replay(int events) {
    std::string text = R"({"version":1,"events":[)";
    for (int i = 0; i < events; ++i)
        text += (i ? "," : "") + std::string(R"({"frame":)") + std::to_string(i + 1) +
                R"(,"key":"Right","down":true})";
    return text + "]}";
}

void BM_ParseFlatArray(benchmark::State& state) {
    std::string text = FlatArray(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Engine::ParseJson(text, "flat.json"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseFlatArray)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_ParseReplay(benchmark::State& state) {
    std::string text = Replay(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Engine::ParseJson(text, "replay.json", {.maxBytes = 4u << 20, .maxDepth = 8}));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseReplay)->Arg(90000)->Unit(benchmark::kMillisecond);

} // namespace
