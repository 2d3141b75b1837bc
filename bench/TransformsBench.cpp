// Throughput of each transformation on mail-like text, as a ratio to a plain memory copy of
// the same size in the same run. --level=NAME (Plain, Swar, Sse2, Ssse3Popcnt, Avx2) runs them
// at a lower processor level than this machine's best, to compare the code paths.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "MailText.h"
#include "CpuLevel.h"
#include "HtmlEntities.h"
#include "Operations.h"
#include "Transforms.h"

namespace tes::bench {
namespace {

const std::size_t kSizes[] = {32 << 10, 64 << 20};

// One input of each kind and size, made once.
const std::string& Input(MailKind kind, std::size_t size) {
    // Kept for the life of the process, so the benchmarks that ask for the same kind and size read
    // the same bytes. Adding an entry to a std::map moves no other, so the references given out
    // earlier stay valid.
    static std::map<std::pair<MailKind, std::size_t>, std::string> inputs;
    auto& s = inputs[{kind, size}];
    // A new entry is empty, which is the sign that its text is still to be made.
    if (s.empty()) s = MailText(kind, size);
    return s;
}

// Times run on the input of state.range(0) bytes. run gets the input and an output buffer of
// outFactor times its size plus 64 bytes, and nothing here checks that it stays within, so
// outFactor must cover the longest result.
template <class Run>
void Measure(benchmark::State& state, MailKind kind, std::size_t outFactor, Run run) {
    const std::string& in = Input(kind, static_cast<std::size_t>(state.range(0)));
    std::unique_ptr<char[]> out(new char[in.size() * outFactor + 64]);
    std::memset(out.get(), 0, in.size() * outFactor + 64);  // touch the pages before timing
    for (auto _ : state) {
        // The result and the bytes written count as used, so the compiler cannot drop the work
        // whose output nobody reads.
        benchmark::DoNotOptimize(run(std::string_view(in), out.get()));
        benchmark::ClobberMemory();
    }
    // The rate counts input bytes, even where the output is longer or shorter, so it compares with
    // the copy's. It becomes the bytes_per_second counter that RatioReporter reads.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(in.size()));
}

void MemoryCopy(benchmark::State& state) {
    Measure(state, MailKind::Plain, 1, [](std::string_view in, char* out) {
        std::memcpy(out, in.data(), in.size());
        return in.size();
    });
}
void AddQuoteMarksBench(benchmark::State& state) {
    // A line holds at least its CR LF, so two bytes of mark at most double it.
    Measure(state, MailKind::Plain, 2, [](std::string_view in, char* out) { return AddQuoteMarks(in, std::string_view("> "), out); });
}
void RemoveQuoteMarksBench(benchmark::State& state) {
    Measure(state, MailKind::Quoted, 1, [](std::string_view in, char* out) { return RemoveQuoteMarks(in, out); });
}
void JoinLinesBench(benchmark::State& state) {
    Measure(state, MailKind::Plain, 1, [](std::string_view in, char* out) { return JoinLines(in, out); });
}
void RemoveSoftBreaksBench(benchmark::State& state) {
    Measure(state, MailKind::QuotedPrintable, 1, [](std::string_view in, char* out) { return RemoveSoftBreaks(in, out); });
}
// The whole operation, as the program runs it on a text that it owns: each run copies the
// input into the text's buffer first, which the figure includes.
void DecodeQuotedPrintableOn(benchmark::State& state, MailKind kind) {
    // Declared outside the timed loop, so that its storage can serve from one run to the next.
    Units<char> buffer(static_cast<std::size_t>(state.range(0)));
    Measure(state, kind, 1, [&buffer](std::string_view in, char*) {
        buffer.SetSize(0);
        buffer.Append(in.data(), in.size());
        Text text = DecodeQuotedPrintable(Text::FromUnits(std::move(buffer)));
        const std::size_t length = text.Length();
        // Takes the storage back for the next run. A wide result has no bytes to give back.
        if (!text.IsWide()) buffer = std::move(text).TakeBytes();
        return length;
    });
}
void DecodeQuotedPrintableBench(benchmark::State& state) { DecodeQuotedPrintableOn(state, MailKind::QuotedPrintable); }
void DecodeQuotedPrintableUtf8Bench(benchmark::State& state) {
    DecodeQuotedPrintableOn(state, MailKind::QuotedPrintableUtf8);
}
void StripEightBitBench(benchmark::State& state) {
    Measure(state, MailKind::Plain, 1, [](std::string_view in, char* out) { return StripEightBit(in, out); });
}
void FillLinesBench(benchmark::State& state) {
    // Each full paragraph is one line of over 300 columns, so filling to 72 has several breaks to
    // place in it.
    Measure(state, MailKind::Paragraphs, 2, [](std::string_view in, char* out) { return FillLines(in, 72, LineEnd::CrLf, out); });
}

void DecodeHtmlEntitiesBench(benchmark::State& state) {
    Measure(state, MailKind::Html, 1, [](std::string_view in, char* out) { return DecodeHtmlEntities(in, out).written; });
}
void DecodeHtmlEntitiesWithoutAmpersandBench(benchmark::State& state) {
    // The plain text has no ampersand, so this times the search alone.
    Measure(state, MailKind::Plain, 1, [](std::string_view in, char* out) { return DecodeHtmlEntities(in, out).written; });
}

// Prints the usual table, then each benchmark's throughput against the copy of its size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto bytes = run.counters.find("bytes_per_second");
            // Runs without a rate are left out of the second table.
            if (bytes != run.counters.end()) rates_.push_back({run.benchmark_name(), bytes->second.value});
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // The copies are gathered in a pass of their own, so the ratios do not depend on the order
        // of the runs.
        std::map<std::string, double> copies;
        // The key is the name from its first slash: "tes::bench::MemoryCopy/32768" gives "/32768",
        // which the other benchmarks of that size share.
        for (const auto& [name, rate] : rates_)
            if (name.find("MemoryCopy") != std::string::npos) copies[name.substr(name.find('/'))] = rate;
        std::cout << "\n" << std::left;
        std::cout.width(40);
        std::cout << "benchmark" << "      MB/s   ratio to memory copy\n";
        for (const auto& [name, rate] : rates_) {
            // When a filter left the copy out, this adds a zero and the ratio prints as 0.000.
            const double copy = copies[name.substr(name.find('/'))];
            // The width holds for one output only, so each row sets it again.
            std::cout.width(40);
            std::cout << name;
            std::printf("%10.0f   %.3f\n", rate / 1e6, copy > 0 ? rate / copy : 0.0);
            std::cout.flush();
        }
    }

private:
    std::vector<std::pair<std::string, double>> rates_;
};

}  // namespace
}  // namespace tes::bench

// Each Arg is the input size that Measure reads as state.range(0), and it ends the benchmark's
// name.
#define TES_BENCH(f) BENCHMARK(tes::bench::f)->Arg(32 << 10)->Arg(64 << 20)->Unit(benchmark::kMicrosecond)
TES_BENCH(MemoryCopy);
TES_BENCH(AddQuoteMarksBench);
TES_BENCH(RemoveQuoteMarksBench);
TES_BENCH(JoinLinesBench);
TES_BENCH(RemoveSoftBreaksBench);
TES_BENCH(DecodeQuotedPrintableBench);
TES_BENCH(DecodeQuotedPrintableUtf8Bench);
TES_BENCH(StripEightBitBench);
TES_BENCH(FillLinesBench);
TES_BENCH(DecodeHtmlEntitiesBench);
TES_BENCH(DecodeHtmlEntitiesWithoutAmpersandBench);

int main(int argc, char** argv) {
    // Lives until main returns, hence through all the runs.
    std::optional<tes::ForcedLevel> forced;
    for (int k = 1; k < argc; ++k) {
        const std::string_view arg(argv[k]);
        if (arg.substr(0, 8) != "--level=") continue;
        for (const tes::Level level : tes::kLevels)
            if (arg.substr(8) == tes::LevelName(level)) forced.emplace(level);
        if (!forced) {
            std::cerr << "unknown level in " << arg << "; the levels are Plain, Swar, Sse2, Ssse3Popcnt and Avx2\n";
            return 2;
        }
        // Takes the option out before the library reads the arguments. The next one slides into
        // place k, so k steps back to look at it: with the option at 1, the argument at 2 moves to
        // 1 and is read next.
        for (int j = k; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        --k;
    }
    // Asked after the options are read, so the level shown is the one in force for the runs.
    benchmark::AddCustomContext("level", tes::LevelName(tes::ActiveLevel()));
    benchmark::Initialize(&argc, argv);
    tes::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
