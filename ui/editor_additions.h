#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "undo_history.h"
#include "working_state.h"

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace ui {

class SheetWatcher;
class SwatchPanel;
class TForm1;

// What the editor offers beyond its buttons and drags, without changing any of them: undo and
// redo of its edits (Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z), a double click on a swatch cell to pick
// that entry's colour, tooltips on the swatches and the sheet view, a right-click menu on a
// palette's swatch rows to export or import it as a palette file, a file dropped on the window
// loaded like the load command, Ctrl+O for the load command, and a reload of the view and the
// swatches when another program changes the sheet on disk.
//
// It lives as a child of the window and works through the window's own handlers; everything a
// user action runs goes through TForm1::runHandler, so failures are reported as the window's
// are. The dialogs stand behind replaceable functions so that tests answer them.
class EditorAdditions : public QObject {
    Q_OBJECT

public:
    // Asks for a colour, starting from `initial`; nothing means cancelled.
    using ColourChooser = std::function<std::optional<QColor>(
        QWidget* parent, const QColor& initial, const QString& title)>;
    // Asks for a palette file to write (`forWriting`) or to read, offering `suggested` first.
    using PaletteFileChooser = std::function<std::optional<QString>(
        QWidget* parent, const QString& title, const QString& suggested, bool forWriting)>;
    // Shows a context menu at a screen position and returns the action picked, if any.
    using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPosition)>;

    static constexpr std::size_t kUndoDepth = sheet::UndoHistory::kDepth;

    EditorAdditions(TForm1& form, sheet::WorkingState& state);
    ~EditorAdditions() override;

    EditorAdditions(const EditorAdditions&) = delete;
    EditorAdditions& operator=(const EditorAdditions&) = delete;

    void setColourChooser(ColourChooser chooser);
    void setPaletteFileChooser(PaletteFileChooser chooser);
    void setMenuRunner(MenuRunner runner);

    // The commands behind the shortcuts, the double click and the menu. Each may throw
    // sheet::SheetError; the shortcuts, clicks and menus run them through runHandler().
    void undo();
    void redo();
    void editColour(int entry);
    void exportPalette(int paletteIndex);
    void importPalette(int paletteIndex);
    // Offers "Export palette N…" and "Import palette N…" and runs the one picked.
    void showPaletteMenu(int paletteIndex, const QPoint& globalPosition);

    // The tooltip texts at a point of a swatch panel or of the sheet view; nothing where there
    // is nothing to name (outside the grid or the picture, no sheet loaded).
    std::optional<QString> swatchToolTip(const SwatchPanel& panel, QPoint point) const;
    std::optional<QString> sheetViewToolTip(QPoint point) const;

    const sheet::UndoHistory& history() const { return m_history; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addShortcuts();
    void sheetLoaded();
    // After one of this window's own write-backs: remember the bytes and watch the new file.
    void wroteSheet(const std::uint8_t* bytes, std::size_t size);
    // The watcher saw a change: reload the view and swatches if the bytes differ from ours.
    void checkOutsideChange();
    // The whole file at SheetPath, read through the file layer; throws sheet::SheetError.
    std::vector<std::uint8_t> readLoadedFile() const;
    bool handleToolTip(QWidget* widget, QEvent* event);
    bool handleDrop(QEvent* event);

    TForm1& m_form;
    sheet::WorkingState& m_state;
    sheet::UndoHistory m_history;
    SheetWatcher* m_watcher;
    // The sheet's bytes as this window last loaded, wrote or reloaded them.
    std::optional<std::vector<std::uint8_t>> m_known;

    QLabel* m_sheetView;
    SwatchPanel* m_left;
    SwatchPanel* m_right;

    ColourChooser m_colourChooser;
    PaletteFileChooser m_fileChooser;
    MenuRunner m_menuRunner;
};

}  // namespace ui
