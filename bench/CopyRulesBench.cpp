// What the automatic mode's rules cost on each copy: the look for a space inside a text (the
// worst case, a single token of the whole size, read to its end) as a ratio to a plain memory
// copy of the same size in the same run; and the program lists held against a program, the
// default list and one of 10,000 characters of stars, per copy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "CopyRules.h"
#include "Text.h"

namespace tes::bench {
namespace {

const std::string& Token(std::size_t size) {
    static std::string token;
    if (token.size() != size) {
        token.assign(size, 'a');
        for (std::size_t i = 0; i < size; i += 7) token[i] = static_cast<char>('A' + i % 26);
    }
    return token;
}

void MemoryCopy(benchmark::State& state) {
    const std::string& in = Token(static_cast<std::size_t>(state.range(0)));
    std::unique_ptr<char[]> out(new char[in.size()]);
    std::memset(out.get(), 0, in.size());
    for (auto _ : state) {
        std::memcpy(out.get(), in.data(), in.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void HoldsInnerSpaceBench(benchmark::State& state) {
    const Text text = Text::FromCp1252(Token(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(HoldsInnerSpace(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void ListsOn(benchmark::State& state, const std::string& list) {
    const CopyOrigin origin{"C:\\Program Files\\Mozilla Thunderbird\\thunderbird.exe",
                            {"CF_UNICODETEXT", "HTML Format", "Rich Text Format", "CF_LOCALE", "CF_TEXT", "CF_OEMTEXT"}};
    for (auto _ : state) {
        // Read from the settings at each copy, as the window does.
        const ProgramList excluded(list), only("");
        benchmark::DoNotOptimize(WhyLeftAlone(origin, excluded, only));
    }
}
void DefaultListBench(benchmark::State& state) { ListsOn(state, std::string(kExcludedProgramsDefault)); }
void LongListBench(benchmark::State& state) {
    std::string list;
    while (list.size() < 10'000) list += "*t*h*u*n*d*e*r*x;";
    ListsOn(state, list);
}

}  // namespace
}  // namespace tes::bench

BENCHMARK(tes::bench::MemoryCopy)->Arg(32 << 10)->Arg(64 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(tes::bench::HoldsInnerSpaceBench)->Arg(32 << 10)->Arg(64 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(tes::bench::DefaultListBench)->Unit(benchmark::kMicrosecond);
BENCHMARK(tes::bench::LongListBench)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
