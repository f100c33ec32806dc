#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "sheet/palette_edits.h"
#include "sheet/palette_file.h"
#include "sheet/working_state.h"
#include "ui/editor/sheet_access.h"
#include "ui/editor/window_requests.h"
#include "ui/swatches/swatch_panels.h"

class QAction;
class QMenu;
class QWidget;

namespace ui {

class LoadedSheet;
class SwatchPanel;

// One name filter of the palette file dialogs, the extension (without its dot) that a name
// typed under it takes, and the format it names: every palette format together, each format of
// the core's list (the only ones with a format), all files.
struct PaletteFileFilter {
    QString name;
    QString suffix;
    std::optional<sheet::PaletteFormat> format;
};
std::vector<PaletteFileFilter> paletteFileFilters();

// A palette file picked in a dialog: its path, the format of the kind chosen there (nothing when
// the kind names no one format), and for an import, the palette's colour that the file's first
// colour goes to (1 keeps the background).
struct PaletteFileChoice {
    QString path;
    std::optional<sheet::PaletteFormat> format;
    int firstColour = 0;
};

// The palette file dialog, SwatchMenu's chooser unless replaced: Qt's own for an import, with
// "Start at colour 1 (keep the background)" beneath it.
std::optional<PaletteFileChoice> askForPaletteFile(QWidget* parent, const QString& title,
                                                   const QString& suggested, bool forWriting);

// The swatch panels' context menu: a right click on a palette's swatch rows offers to export that
// palette to a palette file or to import it from one (every format of sheet/palette_file),
// followed by the entries that other features (new variant, ramp, swap) add for that palette.
class SwatchMenu : public QObject {
    Q_OBJECT

public:
    // Asks for a palette file to write (`forWriting`) or to read, offering `suggested` first.
    using PaletteFileChooser = std::function<std::optional<PaletteFileChoice>(
        QWidget* parent, const QString& title, const QString& suggested, bool forWriting)>;
    // Shows a context menu at a screen position and returns the action picked, if any.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPosition)>;

    // An entry another feature adds to the menu, and what picking it runs (through the runner).
    struct MenuEntry {
        QAction* action;
        std::function<void()> run;
    };
    // Adds a feature's entries to the menu of palette `paletteIndex` (0-15).
    using MenuExtension = std::function<std::vector<MenuEntry>(QMenu& menu, int paletteIndex)>;

    SwatchMenu(QWidget& window, WindowRequests& requests, sheet::WorkingState& state,
               LoadedSheet& document, const SwatchPanels& swatches, HandlerRunner run);

    // The file dialog and the popup menu unless replaced.
    void setPaletteFileChooser(PaletteFileChooser chooser);
    void setMenuRunner(MenuRunner runner);
    // Entries for every menu from now on, after the ones already added.
    void addMenuExtension(MenuExtension extension);

    // Palette `paletteIndex` (0-15) to or from a chosen file, in the format of the kind chosen
    // (the name's extension follows it), then says what was written or read in a notice; each
    // may throw sheet::SheetError.
    void exportPalette(int paletteIndex);
    void importPalette(int paletteIndex);
    // What an import into palette `number` (1-16) from the file at `path` took, as the window
    // says it: "Palette 3 read from dawn.hex: 3 colours, into colours 0-2; colours 3-15 kept".
    static QString importNotice(int number, const QString& path, const sheet::PaletteImport& taken);
    // Offers "Export palette N…" and "Import palette N…" and runs the one picked.
    void showPaletteMenu(int paletteIndex, const QPoint& globalPosition);

signals:
    // The menu has closed, whether or not an entry was picked; it runs after this.
    void menuClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    // Where the notices of what was written or read go.
    WindowRequests& m_requests;
    sheet::WorkingState& m_state;
    // The import is an edit of the document.
    LoadedSheet& m_document;
    SwatchPanels m_swatches;
    HandlerRunner m_run;
    PaletteFileChooser m_fileChooser;
    MenuRunner m_menuRunner;
    std::vector<MenuExtension> m_extensions;
};

}  // namespace ui
