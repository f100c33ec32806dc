// The reader of other programs' bitmaps in memory, on a sheet saved with a 124-byte info header
// as GIMP saves it, beside a memcpy of the same file.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_pairs.h"
#include "sheet/bmp_layout.h"
#include "sheet/bmp_reader.h"
#include "sheet/sample_sheet.h"
#include "sheet/sheet_layout.h"

namespace {

// The sample sheet with its 40-byte info header grown to 124 bytes, the rest moved behind it.
std::vector<std::uint8_t> v5HeaderSheet() {
    const std::vector<std::uint8_t> sample = sheet::makeSampleSheet();
    constexpr std::size_t kGrowth = sheet::bmp::kV5HeaderSize - sheet::kInfoHeaderSize;
    std::vector<std::uint8_t> bytes(sample.size() + kGrowth, 0);
    std::memcpy(bytes.data(), sample.data(), sheet::kHeaderSize);
    std::memcpy(bytes.data() + sheet::kHeaderSize + kGrowth, sample.data() + sheet::kHeaderSize,
                sample.size() - sheet::kHeaderSize);
    sheet::writeLe32(bytes.data() + sheet::kFileSizeOffset,
                     static_cast<std::uint32_t>(bytes.size()));
    sheet::writeLe32(bytes.data() + sheet::kPixelDataOffsetField,
                     static_cast<std::uint32_t>(sheet::kPixelDataOffset + kGrowth));
    sheet::writeLe32(bytes.data() + sheet::kInfoHeaderSizeOffset, sheet::bmp::kV5HeaderSize);
    return bytes;
}

void readV5(benchmark::State& state) {
    const std::vector<std::uint8_t> file = v5HeaderSheet();
    for (auto _ : state) {
        sheet::BmpPicture picture = sheet::readBmp("sheet.bmp", file.data(), file.size());
        benchmark::DoNotOptimize(picture.indices.get());
        benchmark::ClobberMemory();
    }
}

void copyV5(benchmark::State& state) {
    const std::vector<std::uint8_t> file = v5HeaderSheet();
    std::vector<std::uint8_t> target(file.size());
    for (auto _ : state) {
        std::memcpy(target.data(), file.data(), file.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

const bool registered = [] {
    bench::registerPair({"bmp_reader", "bitmap reader, 124-byte-header sheet (memory)",
                         "memcpy of the 126090-byte file", 2.0, bench::Clock::Cpu},
                        readV5, copyV5);
    return true;
}();

}  // namespace
