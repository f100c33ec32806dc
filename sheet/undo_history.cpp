/*
 * Keeps undo and redo stacks of whole-file byte snapshots for one spritesheet path and steps
 * between them. record() pushes a before and after pair, caps the undo stack at kDepth and empties
 * the redo stack; step() moves the newest step from one stack to the other once restore() has
 * found the file still holding the bytes this history last wrote. A change of path, or bytes on
 * disk that differ, drops the whole history.
 */
#include "sheet/undo_history.h"

#include "sheet/edit_cycle.h"
#include "sheet/edit_transaction.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace sheet {

void UndoHistory::clear() {
    m_path.clear();
    m_undo.clear();
    m_redo.clear();
    m_lastWritten.clear();
}

void UndoHistory::record(const std::string& path, const std::uint8_t* before,
                         const std::uint8_t* after, std::size_t size, std::string name) {
    record(path, std::vector<std::uint8_t>(before, before + size),
           std::vector<std::uint8_t>(after, after + size), std::move(name));
}

void UndoHistory::record(const std::string& path, std::vector<std::uint8_t> before,
                         std::vector<std::uint8_t> after, std::string name) {
    // A record for another path starts a fresh history for that path.
    if (path != m_path) {
        clear();
        m_path = path;
    }
    // Identical snapshots make no step, though a change of path has already cleared the history.
    if (before == after) {
        return;
    }
    m_undo.push_back({std::move(before), std::move(after), std::move(name)});
    // Past kDepth the oldest step is dropped.
    if (m_undo.size() > kDepth) {
        m_undo.pop_front();
    }
    // A new edit makes the redo steps unreachable.
    m_redo.clear();
    m_lastWritten = m_undo.back().after;
}

const std::string& UndoHistory::undoName() const {
    // A static empty string lets a reference be returned when the stack is empty.
    static const std::string none;
    return m_undo.empty() ? none : m_undo.back().name;
}

const std::string& UndoHistory::redoName() const {
    static const std::string none;
    return m_redo.empty() ? none : m_redo.back().name;
}

bool UndoHistory::step(WorkingState& state, Direction direction) {
    const bool back = direction == Direction::Back;
    std::deque<Step>& from = back ? m_undo : m_redo;
    std::deque<Step>& to = back ? m_redo : m_undo;
    // Back, the file holds a step's after and gets its before; forward, the other way round.
    std::vector<std::uint8_t> Step::*const held = back ? &Step::after : &Step::before;
    std::vector<std::uint8_t> Step::*const written = back ? &Step::before : &Step::after;
    if (from.empty()) {
        return false;
    }
    // If restore throws, no step moves between the stacks; the history is left as it was or
    // already cleared.
    restore(state, from.back().*held, from.back().*written);
    to.push_back(std::move(from.back()));
    from.pop_back();
    m_lastWritten = to.back().*written;
    if (state.ReloadSheetView) {
        state.ReloadSheetView();
    }
    return true;
}

void UndoHistory::restore(WorkingState& state, const std::vector<std::uint8_t>& expected,
                          const std::vector<std::uint8_t>& replacement) {
    // With nothing loaded the step is refused as every edit is, and the history waits.
    requireLoaded(state);
    // A loaded sheet other than this history's path drops the history rather than writing another
    // file's bytes.
    if (state.SheetPath != m_path) {
        clear();
        throw SheetError("The undo history belongs to another spritesheet; it is dropped");
    }
    // expected is passed so the read can compare the file on disk with the bytes this step holds.
    EditHold hold = readForEdit(state, state.SheetPath, &expected);
    if (!hold.asExpected) {
        const std::string path = m_path;
        clear();
        throw SheetError(path +
                         ": changed by another program since this window last wrote it; "
                         "nothing was undone or redone, and the undo history is dropped");
    }
    holdForWriteBack(state, m_path, replacement);
    replaceFile(state, hold);
}

}  // namespace sheet
