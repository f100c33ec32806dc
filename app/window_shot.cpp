// Draws the editor's window with the sample sheet loaded and saves it as a PNG file:
//   sheetpal-window-shot OUT.png
// It runs on the offscreen platform unless another one is asked for.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

#include "editor_look.h"
#include "sample_sheet.h"
#include "tform1.h"
#include "working_state.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheetpal-window-shot OUT.png\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ui::useEditorStyle(app);
    const QString out = QString::fromLocal8Bit(argv[1]);

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "sheetpal-window-shot: cannot make a temporary folder\n");
        return 1;
    }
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
    if (!form.grab().save(out, "PNG")) {
        std::fprintf(stderr, "sheetpal-window-shot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
