// The spread: the time of one spread of seven costumes against the 45-degree baseline of the same
// sheet, and the quality it reaches over the benchmark's set of character sheets and the sample.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/bench_pairs.h"
#include "bench/costume_sheets.h"
#include "sheet/palette_variants.h"
#include "sheet/sample_sheet.h"
#include "sheet/spread/spread.h"

namespace {

constexpr double kSpreadLimitSeconds = 0.5;

void oneSpread(benchmark::State& state) {
    const std::vector<std::uint8_t> sheet = bench::costumeSheet(0);
    for (auto _ : state) {
        sheet::SpreadResult result = sheet::Spread(sheet.data(), sheet::SpreadRequest{});
        benchmark::DoNotOptimize(result.table.data());
    }
}

void turnedBaseline(benchmark::State& state) {
    const std::vector<std::uint8_t> sheet = bench::costumeSheet(0);
    for (auto _ : state) {
        std::vector<std::uint8_t> turned = bench::turnedBaseline(sheet);
        benchmark::DoNotOptimize(turned.data());
    }
}

double spreadFigure(std::vector<std::uint8_t> sheet, sheet::LightnessRule rule) {
    sheet::SpreadRequest request;
    request.lightness = rule;
    sheet::setColourTable(sheet.data(), sheet::Spread(sheet.data(), request).table);
    return bench::smallestDistance(sheet);
}

// The ratios of the spread's smallest four-vision distance to the baseline's over the set, their
// median and least, and the sample's figure, for each lightness rule; as counters for report.py.
void spreadQuality(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& [rule, name] : {std::pair{sheet::LightnessRule::Keep, "keep"},
                                         std::pair{sheet::LightnessRule::Shift, "shift"}}) {
            std::vector<double> ratios;
            for (int i = 0; i < bench::kCostumeSheetCount; ++i) {
                const std::vector<std::uint8_t> sheet = bench::costumeSheet(i);
                ratios.push_back(spreadFigure(sheet, rule) /
                                 bench::smallestDistance(bench::turnedBaseline(sheet)));
            }
            std::sort(ratios.begin(), ratios.end());
            const std::string prefix(name);
            state.counters[prefix + "_median"] = ratios[ratios.size() / 2];
            state.counters[prefix + "_least"] = ratios.front();
            state.counters[prefix + "_sample"] = spreadFigure(sheet::makeSampleSheet(), rule);
        }
    }
}

const bool registered = [] {
    bench::Pair pair{"spread", "one spread of seven costumes (memory)",
                     "the 45-degree baseline of the same sheet", 1.0, bench::Clock::Cpu};
    pair.maxSeconds = kSpreadLimitSeconds;
    pair.iterations = 3;
    pair.repetitions = 5;
    bench::registerPair(pair, oneSpread, turnedBaseline);
    benchmark::RegisterBenchmark("spread_quality", spreadQuality)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kSecond);
    return true;
}();

}  // namespace
