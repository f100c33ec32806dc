/*
 * Wraps the core SheetDocument for the Qt views. Loads, rereads and outside changes draw the new
 * bytes into a FileDrawing before the core takes them. The core's sheetChanged callback then
 * installs that drawing and emits the signals. An edit is drawn from its own bytes in that
 * callback, and its announcement waits until the working state's ReloadSheetView hook runs.
 * Previews lie over the file's drawing without touching its bytes, and every announcement drops
 * them. Entry counts are computed on first ask and cached until the next drawing is taken.
 */
#include "ui/document/loaded_sheet.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "sheet/edit_cycle.h"
#include "sheet/edit_definitions.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_image.h"
#include "sheet/sheet_layout.h"
#include "ui/document/sheet_picture.h"
#include "ui/editor/sheet_access.h"

namespace ui {

namespace {

// The colours of a colour table that lies at the Sheet's place in `bytes`; entries past their
// end are left empty.
LoadedSheet::Colours tableColours(const std::vector<std::uint8_t>& bytes) {
    LoadedSheet::Colours colours;
    colours.fill(kEmptySwatch);
    // Only entries whose bytes lie wholly inside `bytes` are decoded, so a short buffer leaves the
    // later swatches kEmptySwatch.
    for (int e = 0; e < static_cast<int>(sheet::kEntryCount); ++e) {
        const std::size_t at = sheet::entryOffset(e);
        if (at + sheet::kEntryBytes <= bytes.size()) {
            colours[static_cast<std::size_t>(e)] = entryColour(bytes.data() + at);
        }
    }
    return colours;
}

}  // namespace

LoadedSheet::LoadedSheet(sheet::WorkingState& state, QObject* parent)
    : QObject(parent), m_state(state), m_core(state) {
    m_colours.fill(kEmptySwatch);
    m_core.addObserver(*this);
    // The edit's bytes are in hand already: the view shows them without reading the file again.
    m_state.ReloadSheetView = [this] {
        // The exchange clears the flag, so a reload with no edit pending, or a second reload after
        // one edit, announces nothing.
        if (std::exchange(m_editPending, false)) {
            announce();
        }
    };
}

LoadedSheet::~LoadedSheet() {
    // The hook points at this document; an edit after it is gone must not call it.
    m_state.ReloadSheetView = nullptr;
    m_core.removeObserver(*this);
}

void LoadedSheet::load(const std::string& path) {
    load(path, sheet::readSheetImage(m_state.Files, path));
}

void LoadedSheet::load(const std::string& path, sheet::SheetImage image) {
    // Drawing first means a picture that cannot be drawn throws before the core takes the image.
    m_drawn = drawFile(path, image);
    m_lostPath.clear();
    m_core.load(path, std::move(image));
}

void LoadedSheet::reread() {
    sheet::requireLoaded(m_state);
    sheet::SheetImage image = sheet::readSheetImage(m_state.Files, m_state.SheetPath);
    // Equal bytes with a different file size means the file holds more than was read, so it is
    // taken as a change and not skipped.
    if (hasFile() && image.bytes == bytes() && image.fileSize == m_core.image().fileSize) {
        // What is in hand is what the file holds: only a preview goes.
        leaveDisplayRead();
        endPreview();
        return;
    }
    m_drawn = drawFile(m_state.SheetPath, image);
    m_core.reread(std::move(image));
}

void LoadedSheet::takeOutsideChange(sheet::SheetImage image) {
    m_drawn = drawFile(m_state.SheetPath, image);
    m_core.takeOutsideChange(std::move(image), sheet::edits::kOutsideChangeLabel);
}

void LoadedSheet::rewrite(std::vector<std::uint8_t> after, const char* label) {
    m_core.rewrite(std::move(after), label);
}

void LoadedSheet::sheetChanged(const sheet::SheetChange& change) {
    using Cause = sheet::ChangeCause;
    if (change.cause == Cause::Edit) {
        emit edited(change.before.data(), change.after.data(), change.after.size());
        // An edit writes only Sheets, drawn from their own bytes.
        take({sheetPicture(change.after), tableColours(change.after),
              static_cast<int>(sheet::kEntryCount)});
        m_editPending = true;
        emit written(change.after);
        return;
    }
    // A change with no drawing made beforehand (a rewrite, or one made through core()) is drawn
    // here from the core's image.
    FileDrawing drawn = m_drawn ? std::move(*m_drawn) : drawFile(m_state.SheetPath, m_core.image());
    m_drawn.reset();
    take(std::move(drawn));
    leaveDisplayRead();
    // A load emits loaded(). An outside change emits no written(), since this window wrote
    // nothing. Every other cause counts as a write.
    if (change.cause == Cause::Load) {
        emit loaded();
    } else if (change.cause != Cause::OutsideChange) {
        emit written(change.after);
    }
    announce();
}

void LoadedSheet::take(FileDrawing&& drawn) {
    m_picture = std::move(drawn.picture);
    m_colours = drawn.colours;
    m_tableSize = drawn.tableSize;
    // Cleared so that hasCounts() recounts for the new picture.
    m_counts.reset();
}

void LoadedSheet::loseFile() {
    // With nothing loaded there is nothing to lose, and any earlier lostPath stays.
    if (m_state.SheetPath.empty()) {
        return;
    }
    m_lostPath = m_state.SheetPath;
    m_core.loseFile();
    emit shownChanged(shownBytes());
}

QString LoadedSheet::titleName() const {
    if (!m_lostPath.empty()) {
        return tr("%1 (deleted)").arg(QFileInfo(fromNativePath(m_lostPath)).fileName());
    }
    if (!hasFile() || m_state.SheetPath.empty()) {
        return {};
    }
    return QFileInfo(fromNativePath(m_state.SheetPath)).fileName();
}

void LoadedSheet::leaveDisplayRead() {
    // Copies at most kDisplayReadLimit bytes, so WorkBuffer must hold at least that many.
    const std::size_t count =
        std::min(bytes().size(), static_cast<std::size_t>(sheet::kDisplayReadLimit));
    std::copy_n(bytes().begin(), count, m_state.WorkBuffer.data());
    m_state.BytesRead = static_cast<std::int32_t>(count);
    m_state.AnyFileRead = true;
}

void LoadedSheet::announce() {
    // The preview goes first, so shownChanged carries the file's bytes.
    dropPreview();
    emit changed(bytes());
    emit shownChanged(bytes());
}

void LoadedSheet::requireSheet() const {
    sheet::requireLoaded(m_state);
    if (problem()) {
        sheet::throwNotASheet(m_state.SheetPath, *problem());
    }
}

bool LoadedSheet::hasCounts() const {
    if (!m_counts) {
        // The outer optional is empty until the first ask. An empty inner one means the picture
        // has no counts. A Sheet is always counted from its bytes.
        m_counts = isSheet() ? std::optional(sheet::CountEntries(bytes().data()))
                             : pictureCounts(m_picture);
    }
    return m_counts->has_value();
}

const sheet::EntryCounts& LoadedSheet::counts() const {
    static const sheet::EntryCounts kNone{};
    return hasCounts() ? **m_counts : kNone;
}

const std::vector<std::uint8_t>& LoadedSheet::shownBytes() const {
    // A picture-only preview has no bytes, so its bytes and swatches fall back to the file's while
    // its picture is shown.
    return m_previewShown && m_previewBytes ? *m_previewBytes : bytes();
}

const QImage& LoadedSheet::shownPicture() const {
    return m_previewShown ? m_previewPicture : m_picture;
}

const LoadedSheet::Colours& LoadedSheet::shownColours() const {
    return m_previewShown && m_previewBytes ? m_previewColours : m_colours;
}

void LoadedSheet::showPreview(std::vector<std::uint8_t> bytes) {
    m_previewPicture = sheetPicture(bytes);
    m_previewColours = tableColours(bytes);
    m_previewBytes = std::move(bytes);
    m_previewShown = true;
    emit shownChanged(*m_previewBytes);
}

void LoadedSheet::showPicturePreview(QImage picture) {
    m_previewPicture = std::move(picture);
    m_previewBytes.reset();
    m_previewShown = true;
    emit shownChanged(bytes());
}

void LoadedSheet::endPreview() {
    if (dropPreview()) {
        emit shownChanged(bytes());
    }
}

// Emits previewEnded() but not shownChanged(). Callers emit that themselves, with the file's
// bytes.
bool LoadedSheet::dropPreview() {
    if (!m_previewShown) {
        return false;
    }
    m_previewShown = false;
    m_previewBytes.reset();
    m_previewPicture = QImage();
    emit previewEnded();
    return true;
}

}  // namespace ui
