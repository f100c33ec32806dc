#include "sheet/sheet_document.h"

#include <algorithm>
#include <utility>

#include "sheet/edit_cycle.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"

namespace sheet {

namespace {

// A file's bytes as written whole by the window: the image its read would give.
SheetImage writtenImage(std::vector<std::uint8_t> bytes) {
    SheetImage image;
    image.fileSize = bytes.size();
    image.problem = sheetProblem(bytes.data(), bytes.size());
    image.bytes = std::move(bytes);
    return image;
}

}  // namespace

void SheetDocument::addObserver(SheetObserver& observer) {
    m_observers.push_back(&observer);
}

void SheetDocument::removeObserver(SheetObserver& observer) {
    std::erase(m_observers, &observer);
}

void SheetDocument::load(const std::string& path, SheetImage image) {
    m_state.SheetPath = path;
    m_history.clear();
    take(ChangeCause::Load, std::move(image), {});
}

void SheetDocument::apply(const NamedEdit& edit) {
    requireLoaded(m_state);
    const std::string path = m_state.SheetPath;
    std::vector<std::uint8_t> before;
    EditHold hold = readAndChange(m_state, path, edit.change, &before);
    replaceFile(m_state, hold);
    std::vector<std::uint8_t> after(m_state.WorkBuffer.data(),
                                    m_state.WorkBuffer.data() + m_state.BytesRead);
    m_history.record(path, before, after, edit.label);
    take(ChangeCause::Edit, writtenImage(std::move(after)), edit.label, &before);
    if (m_state.ReloadSheetView) {
        m_state.ReloadSheetView();
    }
}

bool SheetDocument::undo() {
    return step(UndoHistory::Direction::Back);
}

bool SheetDocument::redo() {
    return step(UndoHistory::Direction::Forward);
}

bool SheetDocument::step(UndoHistory::Direction direction) {
    const bool back = direction == UndoHistory::Direction::Back;
    // The name of the step taken, read before the step moves it.
    const std::string label = back ? m_history.undoName() : m_history.redoName();
    // The history reads the file through readForEdit(), refuses it unless it holds what was last
    // written, writes through replaceFile() and reloads the sheet view.
    if (!m_history.step(m_state, direction)) {
        return false;
    }
    take(back ? ChangeCause::Undo : ChangeCause::Redo, writtenImage(m_history.lastWritten()),
         label);
    return true;
}

void SheetDocument::rewrite(std::vector<std::uint8_t> after, const std::string& label) {
    requireLoaded(m_state);
    const std::string path = m_state.SheetPath;
    EditHold hold = readForEdit(m_state, path, &m_image.bytes);
    if (!hold.asExpected) {
        throw SheetError(path +
                         ": changed by another program while it was rewritten; it was "
                         "left as that program saved it");
    }
    holdForWriteBack(m_state, path, after);
    replaceFile(m_state, hold);
    m_history.record(path, m_image.bytes, after, label);
    take(ChangeCause::Rewrite, writtenImage(std::move(after)), label);
}

void SheetDocument::takeOutsideChange(SheetImage now, const std::string& label) {
    // A file longer than was read cannot be written back whole: no step to undo it.
    if (now.whole()) {
        m_history.record(m_state.SheetPath, m_image.bytes, now.bytes, label);
    }
    take(ChangeCause::OutsideChange, std::move(now), label);
}

bool SheetDocument::reread(SheetImage now) {
    if (m_hasFile && now.bytes == m_image.bytes && now.fileSize == m_image.fileSize) {
        return false;
    }
    take(ChangeCause::OutsideChange, std::move(now), {});
    return true;
}

void SheetDocument::loseFile() {
    m_state.SheetPath.clear();
}

void SheetDocument::take(ChangeCause cause, SheetImage after, const std::string& label,
                         const std::vector<std::uint8_t>* fileBefore) {
    const SheetImage held = std::exchange(m_image, std::move(after));
    m_hasFile = true;
    const std::vector<std::uint8_t>& before = fileBefore != nullptr ? *fileBefore : held.bytes;
    const SheetChange change{cause,
                             before,
                             m_image.bytes,
                             label,
                             changedPalettes(before, m_image.bytes),
                             changedRows(before, m_image.bytes)};
    // An observer may go while it is told; the list is copied first.
    const std::vector<SheetObserver*> observers = m_observers;
    for (SheetObserver* observer : observers) {
        observer->sheetChanged(change);
    }
}

}  // namespace sheet
