#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sheet/working_state.h"
#include "ui/sheet_access.h"

namespace ui {

class SheetWatcher;

// Reloads what the window shows when another program changes the loaded sheet on disk. It keeps
// the bytes this window last loaded, wrote or reloaded, so that its own write-backs (which the
// watch sees too) reload nothing.
class OutsideChangeReload : public QObject {
    Q_OBJECT

public:
    // `reload` shows the sheet at SheetPath anew; it runs through `run`.
    OutsideChangeReload(QObject& parent, sheet::WorkingState& state, HandlerRunner run,
                        std::function<void()> reload);

    // A sheet was loaded, or a load got as far as naming a new SheetPath: watch that file and
    // take its bytes as known.
    void sheetLoaded();
    // The window itself wrote `bytes` to the sheet.
    void sheetWritten(const std::vector<std::uint8_t>& bytes);

    // The file being watched; empty before the first load.
    QString watchedPath() const;
    // The bytes taken as the sheet's; nothing when they could not be read.
    const std::optional<std::vector<std::uint8_t>>& knownBytes() const { return m_known; }

private:
    // The watcher saw a change: reload the view and swatches if the bytes differ from ours.
    void checkOutsideChange();

    sheet::WorkingState& m_state;
    HandlerRunner m_run;
    std::function<void()> m_reload;
    SheetWatcher* m_watcher;
    std::optional<std::vector<std::uint8_t>> m_known;
};

}  // namespace ui
