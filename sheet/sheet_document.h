#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sheet/edit_transaction.h"
#include "sheet/named_edit.h"
#include "sheet/sheet_image.h"
#include "sheet/sheet_observer.h"
#include "sheet/undo_history.h"
#include "sheet/working_state.h"

namespace sheet {

// The loaded sheet as the editor holds it: its path (SheetPath, which only the document sets),
// the file's bytes as last read or written, the undo history and the observers told of every
// change. Every change of the file goes through it as one transaction: read and check the file,
// change it, write it safely, record the labelled step, keep the new bytes and tell the
// observers, then reload the sheet view (WorkingState::ReloadSheetView). Edits, undo, redo, the
// rewrite as a standard sheet and another program's save taken as a step all do so; WorkBuffer
// and BytesRead hold what was written last, as after any edit of the core.
class SheetDocument {
public:
    explicit SheetDocument(WorkingState& state) : m_state(state) {}

    SheetDocument(const SheetDocument&) = delete;
    SheetDocument& operator=(const SheetDocument&) = delete;

    // Observers are not owned; each stays registered until removed.
    void addObserver(SheetObserver& observer);
    void removeObserver(SheetObserver& observer);

    // `image`, read from the file at `path`, is the loaded sheet now: SheetPath names it and the
    // history starts empty.
    void load(const std::string& path, SheetImage image);
    // The one edit entry point: applies `edit` to the loaded Sheet and records it as a step named
    // by its label. Throws SheetError, the file and the document as they were, when nothing is
    // loaded, the file is no Sheet or cannot be read or written.
    void apply(const NamedEdit& edit);
    // One step back or forward through the history; false when there is none. Throws SheetError,
    // and drops the history, when another program changed the file since it was last written.
    bool undo();
    bool redo();
    // Replaces the loaded file, which must still hold the document's bytes, by `after` (a whole
    // Sheet rebuilt from another program's bitmap): one step named `label`.
    void rewrite(std::vector<std::uint8_t> after, const std::string& label);
    // Another program's save is the file now: one step named `label`, whose undo brings back the
    // document's bytes (none when the file was longer than was read).
    void takeOutsideChange(SheetImage now, const std::string& label);
    // The file read again holds `now`: taken without a step when it differs from what is held.
    // Returns whether it did.
    bool reread(SheetImage now);
    // The file went away: SheetPath is emptied and every edit refused until the next load.
    void loseFile();

    bool hasFile() const { return m_hasFile; }
    const std::string& path() const { return m_state.SheetPath; }
    const SheetImage& image() const { return m_image; }
    const std::vector<std::uint8_t>& bytes() const { return m_image.bytes; }
    const UndoHistory& history() const { return m_history; }

private:
    // Takes `after` as the document's bytes and tells every observer, with `fileBefore` (the
    // bytes an edit read) as the bytes before, or else the bytes held until now.
    void take(ChangeCause cause, SheetImage after, const std::string& label,
              const std::vector<std::uint8_t>* fileBefore = nullptr);
    bool step(UndoHistory::Direction direction);

    WorkingState& m_state;
    bool m_hasFile = false;
    SheetImage m_image;
    UndoHistory m_history;
    std::vector<SheetObserver*> m_observers;
};

}  // namespace sheet
