#include "ui/pixel_usage.h"

#include <QTimer>

#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"
#include "ui/sheet_preview.h"

namespace ui {

PixelUsage::PixelUsage(sheet::WorkingState& state, QObject* parent)
    : QObject(parent), m_state(state) {}

void PixelUsage::sheetChanged() {
    m_stale = true;
    // One read however many redisplays an edit makes before the loop turns.
    if (!m_updateQueued) {
        m_updateQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_updateQueued = false;
            if (m_stale) {
                update();
            }
        });
    }
}

void PixelUsage::update() {
    m_stale = false;
    m_bytes.clear();
    m_sheet = false;
    m_counts = {};
    m_picture = QImage();
    if (m_state.SheetPath.empty()) {
        return;
    }
    try {
        std::vector<std::uint8_t> bytes(sheet::kSheetFileSize);
        std::uint64_t fileSize = 0;
        bytes.resize(m_state.Files.readFile(m_state.SheetPath, sheet::OpenMode::ReadOnly,
                                            bytes.data(), bytes.size(), &fileSize));
        m_sheet = !sheet::readSheetProblem(bytes.data(), bytes.size(), fileSize);
        m_bytes = std::move(bytes);
    } catch (const sheet::SheetError&) {
        // A file that cannot be read has nothing to tell; the redisplay reports the failure.
        return;
    }
    if (m_sheet) {
        m_counts = sheet::CountEntries(m_bytes.data());
        m_picture = sheetPicture(m_bytes);
    }
}

const std::vector<std::uint8_t>& PixelUsage::bytes() {
    if (m_stale) {
        update();
    }
    return m_bytes;
}

bool PixelUsage::isSheet() {
    bytes();
    return m_sheet;
}

const sheet::EntryCounts& PixelUsage::counts() {
    bytes();
    return m_counts;
}

const QImage& PixelUsage::picture() {
    bytes();
    return m_picture;
}

}  // namespace ui
