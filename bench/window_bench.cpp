// The window's redisplay after an edit, offscreen: RefreshSwatches and ReloadSheetView of the
// edited Sheet, beside loading the same file with Qt's image reader; and one frame of a live
// preview (a slider of the variant dialog moved), one frame of a swatch's usage highlight and one
// refresh of the variant board beside that redisplay.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <string>
#include <vector>

#include "bench/bench_pairs.h"
#include "bench/plain_files.h"
#include "sheet/palette_edits.h"
#include "sheet/palette_variants.h"
#include "sheet/pixel_edits.h"
#include "sheet/sample_sheet.h"
#include "sheet/working_state.h"
#include "ui/board/show_variants.h"
#include "ui/board/variant_board.h"
#include "ui/document/sheet_preview.h"
#include "ui/swatches/usage_highlight.h"
#include "ui/window/tform1.h"

namespace {

// A sample Sheet in the scratch folder, written once per run; empty when it cannot be.
const std::string& sheetFile() {
    static const std::string path = [] {
        std::string file = bench::scratchFolder() + "/window.bmp";
        const std::vector<std::uint8_t> bytes = sheet::makeSampleSheet();
        return bench::plainWrite(file, bytes.data(), bytes.size()) ? file : std::string();
    }();
    return path;
}

void redisplay(benchmark::State& state) {
    if (sheetFile().empty()) {
        bench::skipWithSystemError(state, "cannot write the sheet");
        return;
    }
    sheet::WorkingState work;
    ui::TForm1 form(work);
    form.show();
    QApplication::processEvents();
    work.SheetPath = sheetFile();
    // The edit whose redisplay is measured; its own reload is left out of the loop.
    sheet::CopyPalette(work, sheet::PaletteIndex::fromIndex(2), sheet::PaletteIndex::fromIndex(5));
    QApplication::processEvents();
    for (auto _ : state) {
        form.RefreshSwatches();
        form.ReloadSheetView();
    }
}

void imageReader(benchmark::State& state) {
    if (sheetFile().empty()) {
        bench::skipWithSystemError(state, "cannot write the sheet");
        return;
    }
    const QString path = QString::fromStdString(sheetFile());
    for (auto _ : state) {
        QImageReader reader(path);
        QImage picture = reader.read();
        if (picture.isNull()) {
            state.SkipWithError("Qt cannot read the sheet");
            return;
        }
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// Shows `form` with the sample Sheet in its view and swatches; false, with the run stopped, when
// the sheet could not be written.
bool showSample(benchmark::State& state, sheet::WorkingState& work, ui::TForm1& form) {
    if (sheetFile().empty()) {
        bench::skipWithSystemError(state, "cannot write the sheet");
        return false;
    }
    form.show();
    QApplication::processEvents();
    work.SheetPath = sheetFile();
    form.RefreshSwatches();
    form.ReloadSheetView();
    return true;
}

// One preview frame as a moving hue slider draws it: the checked copy of the file, the shifted
// palette and the picture and swatches shown. Each frame turns the hue a degree further.
void previewFrame(benchmark::State& state) {
    sheet::WorkingState work;
    ui::TForm1 form(work);
    if (!showSample(state, work, form)) {
        return;
    }
    double hue = 0;
    for (auto _ : state) {
        hue = hue >= 180 ? -180 : hue + 1;
        const sheet::PaletteShift shift{hue, 1.2, 0.05};
        const bool shown =
            (*form.findChild<ui::SheetPreview*>())
                .show(sheet::shiftPaletteChange(sheet::PaletteIndex::fromIndex(2),
                                                sheet::PaletteIndex::fromIndex(5), shift, 0, 15));
        if (!shown) {
            state.SkipWithError("the preview cannot be shown");
            return;
        }
    }
    (*form.findChild<ui::SheetPreview*>()).end();
}

// One highlight frame as the pointer rests on swatch after swatch: the picture with every other
// entry dimmed, shown. Each frame highlights the next entry, every eighth its whole palette.
void highlightFrame(benchmark::State& state) {
    sheet::WorkingState work;
    ui::TForm1 form(work);
    if (!showSample(state, work, form)) {
        return;
    }
    // The one read and count after the redisplay, as the event loop would run it.
    QApplication::processEvents();
    int entry = 0;
    for (auto _ : state) {
        entry = (entry + 1) % 256;
        if (!(*form.findChild<ui::UsageHighlight*>()).highlight(entry, entry % 8 == 0)) {
            state.SkipWithError("the highlight cannot be shown");
            return;
        }
    }
    (*form.findChild<ui::UsageHighlight*>()).end();
}

// The variant board at 2x with the sample's eight S and eight P tiles, open beside the window.
ui::VariantBoard& openBoard(ui::TForm1& form) {
    ui::ShowVariants& opener = *form.findChild<ui::ShowVariants*>();
    opener.open();
    ui::VariantBoard& board = opener.board();
    board.setZoom(2);
    // The tiles' layouts settle one level per pass, as the event loop would run them.
    for (int pass = 0; pass < 8; ++pass) {
        QApplication::processEvents();
    }
    return board;
}

// One refresh of the board from the document's bytes: sixteen variant files made, drawn into
// their pictures and compared, as every change of the document asks.
void boardRefresh(benchmark::State& state) {
    sheet::WorkingState work;
    ui::TForm1 form(work);
    if (!showSample(state, work, form)) {
        return;
    }
    ui::VariantBoard& board = openBoard(form);
    if (board.likeness().sprites.size() != 8 || board.likeness().portraits.size() != 8) {
        state.SkipWithError("the board does not show eight S and eight P tiles");
        return;
    }
    for (auto _ : state) {
        board.refresh();
    }
}

const bool registered = [] {
    // The redisplay after an edit finds the file as the document holds it and draws nothing, so
    // the frames judged against it keep the budgets they had when it still drew the sheet (about
    // 370 us): five of the redisplay now for a highlight frame, ten for a preview frame.
    bench::registerPair(
        {"board-refresh", "variant board refresh, 8 S and 8 P tiles at 2x (offscreen)",
         "RefreshSwatches + ReloadSheetView", 4.0, bench::Clock::Real},
        boardRefresh, redisplay);
    bench::registerPair({"highlight-frame", "one frame of a swatch's usage highlight (offscreen)",
                         "RefreshSwatches + ReloadSheetView", 5.0, bench::Clock::Real},
                        highlightFrame, redisplay);
    bench::registerPair({"preview-frame", "one preview frame of the variant dialog (offscreen)",
                         "RefreshSwatches + ReloadSheetView", 10.0, bench::Clock::Real},
                        previewFrame, redisplay);
    bench::registerPair({"redisplay", "RefreshSwatches + ReloadSheetView (offscreen)",
                         "QImageReader load of the same file", 3.0, bench::Clock::Real},
                        redisplay, imageReader);
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
