#pragma once

#include <QImage>
#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

#include "sheet/entry_counts.h"
#include "sheet/working_state.h"

namespace ui {

// The loaded file as the hover features see it, read once after each load, edit and outside
// change rather than at every hover: its bytes up to a Sheet's length, and, when it is a Sheet,
// the pixel counts of every entry and its picture.
class PixelUsage : public QObject {
    Q_OBJECT

public:
    PixelUsage(sheet::WorkingState& state, QObject* parent);

    // The file has changed or another one is loaded: it is read again at the next turn of the
    // event loop, or at the next question before that.
    void sheetChanged();

    // The file's first bytes, up to a Sheet's length; empty when no file could be read.
    const std::vector<std::uint8_t>& bytes();
    // Whether those bytes are a whole Sheet; the counts and the picture exist only then.
    bool isSheet();
    const sheet::EntryCounts& counts();
    // The Sheet's picture as the sheet view shows it.
    const QImage& picture();

private:
    void update();

    sheet::WorkingState& m_state;
    bool m_stale = false;
    bool m_updateQueued = false;
    std::vector<std::uint8_t> m_bytes;
    bool m_sheet = false;
    sheet::EntryCounts m_counts;
    QImage m_picture;
};

}  // namespace ui
