#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

#include "sheet_access.h"
#include "working_state.h"

class QAction;
class QMenu;
class QWidget;

namespace ui {

class SwatchPanel;

// A right click on a palette's swatch rows offers to export that palette to a palette file or to
// import it from one (JASC-PAL, GIMP or Adobe colour table).
class PaletteFileMenu : public QObject {
    Q_OBJECT

public:
    // Asks for a palette file to write (`forWriting`) or to read, offering `suggested` first.
    using PaletteFileChooser = std::function<std::optional<QString>(
        QWidget* parent, const QString& title, const QString& suggested, bool forWriting)>;
    // Shows a context menu at a screen position and returns the action picked, if any.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPosition)>;

    // `refresh` redraws the swatches after an import.
    PaletteFileMenu(QWidget& window, sheet::WorkingState& state, SwatchPanel& spriteSwatches,
                    SwatchPanel& portraitSwatches, HandlerRunner run,
                    std::function<void()> refresh);

    // The file dialog and the popup menu unless replaced.
    void setPaletteFileChooser(PaletteFileChooser chooser);
    void setMenuRunner(MenuRunner runner);

    // Palette `paletteIndex` (0-15) to or from a chosen file; each may throw sheet::SheetError.
    void exportPalette(int paletteIndex);
    void importPalette(int paletteIndex);
    // Offers "Export palette N…" and "Import palette N…" and runs the one picked.
    void showPaletteMenu(int paletteIndex, const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    sheet::WorkingState& m_state;
    SwatchPanel& m_spriteSwatches;
    SwatchPanel& m_portraitSwatches;
    HandlerRunner m_run;
    std::function<void()> m_refresh;
    PaletteFileChooser m_fileChooser;
    MenuRunner m_menuRunner;
};

}  // namespace ui
