#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "sheet/working_state.h"
#include "ui/editor/sheet_access.h"
#include "ui/swatches/swatch_panels.h"

class QAction;
class QMenu;
class QWidget;

namespace ui {

class SwatchPanel;

// One name filter of the palette file dialogs and the extension (without its dot) that a name
// typed under it takes: every palette format together, each format of the core's list, all
// files.
struct PaletteFileFilter {
    QString name;
    QString suffix;
};
std::vector<PaletteFileFilter> paletteFileFilters();

// The swatch panels' context menu: a right click on a palette's swatch rows offers to export that
// palette to a palette file or to import it from one (every format of sheet/palette_file),
// followed by the entries that other features (new variant, ramp, swap) add for that palette.
class SwatchMenu : public QObject {
    Q_OBJECT

public:
    // Asks for a palette file to write (`forWriting`) or to read, offering `suggested` first.
    using PaletteFileChooser = std::function<std::optional<QString>(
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

    SwatchMenu(QWidget& window, sheet::WorkingState& state, const SwatchPanels& swatches,
               HandlerRunner run);

    // The file dialog and the popup menu unless replaced.
    void setPaletteFileChooser(PaletteFileChooser chooser);
    void setMenuRunner(MenuRunner runner);
    // Entries for every menu from now on, after the ones already added.
    void addMenuExtension(MenuExtension extension);

    // Palette `paletteIndex` (0-15) to or from a chosen file; each may throw sheet::SheetError.
    void exportPalette(int paletteIndex);
    void importPalette(int paletteIndex);
    // Offers "Export palette N…" and "Import palette N…" and runs the one picked.
    void showPaletteMenu(int paletteIndex, const QPoint& globalPosition);

signals:
    // The menu has closed, whether or not an entry was picked; it runs after this.
    void menuClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    sheet::WorkingState& m_state;
    SwatchPanels m_swatches;
    HandlerRunner m_run;
    PaletteFileChooser m_fileChooser;
    MenuRunner m_menuRunner;
    std::vector<MenuExtension> m_extensions;
};

}  // namespace ui
