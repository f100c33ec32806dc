// The release export over a work folder of 64 demo sheets, every palette in use, beside writing
// the same 1024 outputs' bytes with one plain durable write each.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_pairs.h"
#include "bench/plain_files.h"
#include "sheet/files/file_layer.h"
#include "sheet/release_export.h"
#include "sheet/sample_sheet.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_layout.h"
#include "sheet/working_state.h"

namespace {

constexpr int kSheets = 64;
constexpr int kVariants = 8;
constexpr std::size_t kPortraitFileSize = 2614;

std::string sheetName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "hero%02d", i);
    return name;
}

// A work folder with "raw demo", "raw" and "release" and the same sample sheet as every demo
// and raw sheet, made once per run; empty when it cannot be made.
std::string makeWorkFolder() {
    const std::string work = bench::scratchFolder() + "/release-work";
    const std::vector<std::uint8_t> sheet = sheet::makeSampleSheet();
    for (const char* sub : {"", "/raw demo", "/raw", "/release"}) {
        if (mkdir((work + sub).c_str(), 0755) != 0) {
            return {};
        }
    }
    for (int i = 0; i < kSheets; ++i) {
        const std::string file = sheetName(i) + ".bmp";
        if (!bench::plainWrite(work + "/raw demo/" + file, sheet.data(), sheet.size()) ||
            !bench::plainWrite(work + "/raw/" + file, sheet.data(), sheet.size())) {
            return {};
        }
    }
    return work;
}

const std::string& workFolder() {
    static const std::string work = makeWorkFolder();
    return work;
}

// The folder of the baseline's outputs, made once per run; empty when it cannot be made.
const std::string& plainFolder() {
    static const std::string folder = [] {
        std::string path = bench::scratchFolder() + "/plain-release";
        return mkdir(path.c_str(), 0755) == 0 ? path : std::string();
    }();
    return folder;
}

// The path of output `number` of sheet `i`, `mark` "_S" or "_P".
std::string outputPath(const std::string& folder, int i, const char* mark, int number) {
    std::string path = folder;
    path.append("/").append(sheetName(i)).append(mark).append(std::to_string(number));
    path.append(".bmp");
    return path;
}

bool allPalettesInUse(const std::vector<std::uint8_t>& sheet) {
    for (int p = 0; p < sheet::kPaletteCount; ++p) {
        if (!sheet::PaletteInUse(sheet.data(), p)) {
            return false;
        }
    }
    return true;
}

void buildRelease(benchmark::State& state) {
    if (!allPalettesInUse(sheet::makeSampleSheet())) {
        state.SkipWithError("the sample sheet does not use all sixteen palettes");
        return;
    }
    const std::string& work = workFolder();
    if (work.empty()) {
        bench::skipWithSystemError(state, "cannot set up the release work folder");
        return;
    }
    sheet::WorkingState files;
    files.WorkFolder = work;
    int outputs = 0;
    for (auto _ : state) {
        outputs = 0;
        sheet::BuildRelease(files, sheet::joinPath(work, sheet::kRawDemoFolder),
                            [&outputs](const std::string&) { ++outputs; });
    }
    if (outputs != kSheets * 2 * kVariants) {
        state.SkipWithError("the release export did not write 1024 files");
    }
}

void plainWrites(benchmark::State& state) {
    const std::string& folder = plainFolder();
    if (folder.empty()) {
        bench::skipWithSystemError(state, "cannot make the baseline's output folder");
        return;
    }
    const std::vector<std::uint8_t> sheet = sheet::makeSampleSheet();
    for (auto _ : state) {
        for (int i = 0; i < kSheets; ++i) {
            for (const char* mark : {"_S", "_P"}) {
                const std::size_t size = mark[1] == 'S' ? sheet.size() : kPortraitFileSize;
                for (int n = 1; n <= kVariants; ++n) {
                    const std::string path = outputPath(folder, i, mark, n);
                    if (!bench::plainDurableWrite(folder, path, sheet.data(), size)) {
                        bench::skipWithSystemError(state, path);
                        return;
                    }
                }
            }
        }
    }
}

const bool registered = [] {
    bench::registerPair(
        {"release", "BuildRelease, 64 sheets, 1024 outputs",
         "1024 plain durable writes of the same bytes", 0.7, bench::Clock::Real, 1, 5},
        buildRelease, plainWrites);
    return true;
}();

}  // namespace
