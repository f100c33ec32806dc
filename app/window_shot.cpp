// Draws the editor's window with the sample sheet loaded and saves it as a PNG file:
//   sheetpal-window-shot [--variant-dialog | --variant-preview | --usage-highlight |
//                         --variant-board | --variant-board-distinct] OUT.png
// With --variant-dialog it draws the "New variant" dialog of palette 1 with its hue turned, with
// --variant-preview the window showing that dialog's live preview, with --usage-highlight the
// window with the pointer resting on a swatch: its pixels highlighted and its tooltip shown, with
// --variant-board the variant board showing one costume frame at 4x under deuteranopia, with
// --variant-board-distinct the same board once "Make distinct…" has written its first proposal.
// It runs on the offscreen platform unless another one is asked for. --help and --version answer
// and write nothing. Under Wine, SHEETPAL_FONTDIR names the offscreen platform's font folder,
// Wine's own for the Windows picture:
//   SHEETPAL_FONTDIR='Z:\usr\share\wine\fonts' wine sheetpal-window-shot.exe window-windows.png
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QSlider>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "sheet/sample_sheet.h"
#include "sheet/working_state.h"
#include "ui/board/make_distinct.h"
#include "ui/board/show_variants.h"
#include "ui/board/variant_board.h"
#include "ui/dialogs/distinct_dialog.h"
#include "ui/dialogs/variant_dialog.h"
#include "ui/editor/editor_context.h"
#include "ui/swatches/new_variant.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/swatch_panels.h"
#include "ui/window/editor_look.h"
#include "ui/window/tform1.h"

namespace {

enum class Shot {
    Window,
    VariantDialog,
    VariantPreview,
    UsageHighlight,
    VariantBoard,
    VariantBoardDistinct
};

// The swatch the highlight picture rests on: palette 1, colour 9, the sample's sprite outlines.
constexpr int kHighlightedCell = 9;
constexpr int kCellMiddle = ui::SwatchPanel::kCellSize / 2;
constexpr int kTipBelowPointer = 16;

// The window as the pointer resting on a swatch leaves it, the tooltip drawn where it shows.
QPixmap highlightShot(ui::TForm1& form) {
    ui::SwatchPanel& panel = form.context().swatches.sprite();
    const QPoint at =
        ui::SwatchPanel::cellRect(kHighlightedCell).topLeft() + QPoint(kCellMiddle, kCellMiddle);
    QHelpEvent rest(QEvent::ToolTip, at, panel.mapToGlobal(at));
    QApplication::sendEvent(&panel, &rest);
    QApplication::processEvents();
    QPixmap picture = form.grab();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible()) {
            // Below the pointer, as far right as the picture lets it.
            const QPixmap tip = window->grab();
            const QPoint pointer = panel.mapTo(&form, at);
            const QPoint place(std::min(pointer.x(), picture.width() - tip.width()),
                               pointer.y() + kTipBelowPointer);
            QPainter painter(&picture);
            painter.drawPixmap(place, tip);
        }
    }
    return picture;
}

// The board's picture: the 32 x 40 frame at the sheet's top left, one figure of the sample, on
// every costume at 4x as a deuteranope sees it.
constexpr QRect kBoardFrame(0, 0, 32, 40);
constexpr int kBoardZoom = 4;
constexpr QSize kBoardSize(1000, 900);
constexpr int kLayoutPasses = 8;

QPixmap boardShot(ui::TForm1& form) {
    ui::ShowVariants& opener = *form.findChild<ui::ShowVariants*>();
    opener.open();
    ui::VariantBoard& board = opener.board();
    board.setVision(sheet::Vision::Deuteranopia);
    board.setZoom(kBoardZoom);
    board.setRegion(sheet::VariantKind::Sprite, kBoardFrame);
    board.resize(kBoardSize);
    // The tiles' layouts settle one level per pass.
    for (int pass = 0; pass < kLayoutPasses; ++pass) {
        QApplication::processEvents();
    }
    return board.grab();
}

// The variant the pictures show: palette 1's hue turned, a little more chroma, a little lighter.
void chooseVariant(ui::VariantDialog& dialog) {
    dialog.hueSlider().setValue(150);
    dialog.chromaSlider().setValue(130);
    dialog.lightnessSlider().setValue(5);
}

constexpr const char* kUsage =
    "usage: sheetpal-window-shot [--variant-dialog | --variant-preview | --usage-highlight | "
    "--variant-board | --variant-board-distinct] OUT.png\n"
    "       sheetpal-window-shot --help | --version\n";

constexpr struct {
    const char* option;
    Shot shot;
} kShotOptions[] = {
    {"--variant-dialog", Shot::VariantDialog},
    {"--variant-preview", Shot::VariantPreview},
    {"--usage-highlight", Shot::UsageHighlight},
    {"--variant-board", Shot::VariantBoard},
    {"--variant-board-distinct", Shot::VariantBoardDistinct},
};

// The picture asked for by the command line, or nothing when it is refused or only asks for the
// help or the version, which are then answered; `status` is the exit status of that answer.
std::optional<Shot> readCommandLine(int argc, char** argv, int& status) {
    status = 0;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs("Draws the editor's window with the sample sheet loaded into a PNG file.\n",
                   stdout);
        std::fputs(kUsage, stdout);
        return std::nullopt;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("sheetpal-window-shot %s\n", SHEETPAL_VERSION);
        return std::nullopt;
    }
    std::optional<Shot> shot;
    if (argc == 2) {
        shot = Shot::Window;
    } else if (argc == 3) {
        for (const auto& named : kShotOptions) {
            if (std::strcmp(argv[1], named.option) == 0) {
                shot = named.shot;
            }
        }
    }
    // A picture's name that starts with '-' is an option mistyped, never a file to write.
    if (!shot || argv[argc - 1][0] == '-') {
        std::fputs(kUsage, stderr);
        status = 2;
        return std::nullopt;
    }
    return shot;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    const std::optional<Shot> asked = readCommandLine(argc, argv, status);
    if (!asked) {
        return status;
    }
    const Shot shot = *asked;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Wine hands a program no variable whose name starts with QT_, so under Wine the folder the
    // offscreen platform takes its fonts from comes as SHEETPAL_FONTDIR.
    if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR") &&
        qEnvironmentVariableIsSet("SHEETPAL_FONTDIR")) {
        qputenv("QT_QPA_FONTDIR", qgetenv("SHEETPAL_FONTDIR"));
    }
    QApplication app(argc, argv);
    ui::useEditorStyle(app);
    const QString out = QString::fromLocal8Bit(argv[argc - 1]);

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "sheetpal-window-shot: cannot make a temporary folder\n");
        return 1;
    }
    // The pictures show the window as it first starts, whatever the user's settings hold.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
    const QString samplePath = folder.filePath(QStringLiteral("sample.bmp"));
    sheet::WorkingState state;
    QString failure;
    try {
        const auto bytes = sheet::makeSampleSheet();
        state.Files.writeFileSafely(samplePath.toStdString(), bytes.data(), bytes.size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sheetpal-window-shot: %s\n", error.what());
        return 1;
    }

    // Keep the current folder: the load moves it to the sample's folder.
    const QString startFolder = QDir::currentPath();
    ui::TForm1 form(state);
    form.setPictureChooser([&](QWidget*, const QString&) { return std::optional(samplePath); });
    form.setErrorReporter([&](const QString& message) { failure = message; });
    form.show();
    form.runHandler([&] { form.chooseAndLoadSheet(); });
    QApplication::processEvents();
    QDir::setCurrent(startFolder);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "sheetpal-window-shot: %s\n", failure.toLocal8Bit().constData());
        return 1;
    }
    QPixmap picture;
    if (shot == Shot::Window) {
        picture = form.grab();
    } else if (shot == Shot::UsageHighlight) {
        picture = highlightShot(form);
    } else if (shot == Shot::VariantBoard) {
        picture = boardShot(form);
    } else if (shot == Shot::VariantBoardDistinct) {
        // The first proposal taken as it comes, as OK on the dialog takes it.
        ui::MakeDistinct& distinct = *form.findChild<ui::MakeDistinct*>();
        distinct.setDialogRunner([](ui::DistinctDialog&) { return int(QDialog::Accepted); });
        form.runHandler([&] { distinct.open(); });
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "sheetpal-window-shot: %s\n", failure.toLocal8Bit().constData());
            return 1;
        }
        picture = boardShot(form);
    } else {
        ui::VariantDialog dialog(sheet::PaletteIndex::fromNumber(1), &form);
        QObject::connect(&dialog, &ui::VariantDialog::changed, &form,
                         [&] { form.findChild<ui::NewVariant*>()->preview(dialog); });
        chooseVariant(dialog);
        dialog.show();
        QApplication::processEvents();
        picture = shot == Shot::VariantDialog ? dialog.grab() : form.grab();
    }
    if (!picture.save(out, "PNG")) {
        std::fprintf(stderr, "sheetpal-window-shot: cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    return 0;
}
