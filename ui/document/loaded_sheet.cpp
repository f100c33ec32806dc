#include "ui/document/loaded_sheet.h"

#include <algorithm>
#include <utility>

#include "sheet/edit_cycle.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_image.h"
#include "sheet/sheet_layout.h"
#include "ui/document/sheet_picture.h"

namespace ui {

namespace {

// The colours of a colour table that lies at the Sheet's place in `bytes`; entries past their
// end are left empty.
LoadedSheet::Colours tableColours(const std::vector<std::uint8_t>& bytes) {
    LoadedSheet::Colours colours;
    colours.fill(kEmptySwatch);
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
    : QObject(parent), m_state(state) {
    m_colours.fill(kEmptySwatch);
    m_state.SheetEdited = [this](const std::uint8_t* before, const std::uint8_t* after,
                                 std::size_t size) { takeEdit(before, after, size); };
    // The edit's bytes are in hand already: the view shows them without reading the file again.
    m_state.ReloadSheetView = [this] {
        if (std::exchange(m_editPending, false)) {
            announce();
        }
    };
}

LoadedSheet::~LoadedSheet() {
    // The hooks point at this document; an edit after it is gone must not call them.
    m_state.ReloadSheetView = nullptr;
    m_state.SheetEdited = nullptr;
}

void LoadedSheet::load(const std::string& path) {
    load(path, sheet::readSheetImage(m_state.Files, path));
}

void LoadedSheet::load(const std::string& path, sheet::SheetImage image) {
    FileDrawing drawn = drawFile(path, image);
    m_state.SheetPath = path;
    m_lostPath.clear();
    take(std::move(image), std::move(drawn));
    leaveDisplayRead();
    emit loaded();
    announce();
}

void LoadedSheet::reread() {
    sheet::requireLoaded(m_state);
    sheet::SheetImage image = sheet::readSheetImage(m_state.Files, m_state.SheetPath);
    if (m_hasFile && image.bytes == m_bytes && image.fileSize == m_fileSize) {
        // What is in hand is what the file holds: only a preview goes.
        leaveDisplayRead();
        endPreview();
        return;
    }
    FileDrawing drawn = drawFile(m_state.SheetPath, image);
    take(std::move(image), std::move(drawn));
    leaveDisplayRead();
    announce();
}

void LoadedSheet::takeOutsideChange(sheet::SheetImage image) {
    FileDrawing drawn = drawFile(m_state.SheetPath, image);
    take(std::move(image), std::move(drawn));
    leaveDisplayRead();
    announce();
}

void LoadedSheet::takeWritten(std::vector<std::uint8_t> bytes) {
    sheet::SheetImage image;
    image.fileSize = bytes.size();
    image.problem = sheet::sheetProblem(bytes.data(), bytes.size());
    image.bytes = std::move(bytes);
    FileDrawing drawn = drawFile(m_state.SheetPath, image);
    take(std::move(image), std::move(drawn));
    leaveDisplayRead();
    emit written(m_bytes);
    announce();
}

void LoadedSheet::takeEdit(const std::uint8_t* before, const std::uint8_t* after,
                           std::size_t size) {
    emit edited(before, after, size);
    m_bytes.assign(after, after + size);
    m_fileSize = size;
    // An edit writes only Sheets.
    m_problem = sheet::sheetProblem(m_bytes.data(), m_bytes.size());
    m_picture = sheetPicture(m_bytes);
    m_colours = tableColours(m_bytes);
    m_tableSize = static_cast<int>(sheet::kEntryCount);
    m_counts.reset();
    m_editPending = true;
    emit written(m_bytes);
}

void LoadedSheet::take(sheet::SheetImage&& image, FileDrawing&& drawn) {
    m_hasFile = true;
    m_bytes = std::move(image.bytes);
    m_fileSize = image.fileSize;
    m_problem = std::move(image.problem);
    m_picture = std::move(drawn.picture);
    m_colours = drawn.colours;
    m_tableSize = drawn.tableSize;
    m_counts.reset();
}

void LoadedSheet::loseFile() {
    if (m_state.SheetPath.empty()) {
        return;
    }
    m_lostPath = m_state.SheetPath;
    m_state.SheetPath.clear();
}

void LoadedSheet::leaveDisplayRead() {
    const std::size_t count =
        std::min(m_bytes.size(), static_cast<std::size_t>(sheet::kDisplayReadLimit));
    std::copy_n(m_bytes.begin(), count, m_state.WorkBuffer.data());
    m_state.BytesRead = static_cast<std::int32_t>(count);
    m_state.AnyFileRead = true;
}

void LoadedSheet::announce() {
    dropPreview();
    emit changed(m_bytes);
    emit shownChanged(m_bytes);
}

void LoadedSheet::requireSheet() const {
    sheet::requireLoaded(m_state);
    if (m_problem) {
        sheet::throwNotASheet(m_state.SheetPath, *m_problem);
    }
}

bool LoadedSheet::hasCounts() const {
    if (!m_counts) {
        m_counts = isSheet() ? std::optional(sheet::CountEntries(m_bytes.data()))
                             : pictureCounts(m_picture);
    }
    return m_counts->has_value();
}

const sheet::EntryCounts& LoadedSheet::counts() const {
    static const sheet::EntryCounts kNone{};
    return hasCounts() ? **m_counts : kNone;
}

const std::vector<std::uint8_t>& LoadedSheet::shownBytes() const {
    return m_previewShown && m_previewBytes ? *m_previewBytes : m_bytes;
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
    emit shownChanged(m_bytes);
}

void LoadedSheet::endPreview() {
    if (dropPreview()) {
        emit shownChanged(m_bytes);
    }
}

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
