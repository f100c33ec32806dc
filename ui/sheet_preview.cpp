#include "ui/sheet_preview.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QVector>
#include <QWidget>
#include <cstring>
#include <exception>

#include "sheet/edit_cycle.h"
#include "sheet/sheet_layout.h"
#include "ui/swatch_panel.h"

namespace ui {

QImage sheetPicture(const std::vector<std::uint8_t>& bytes) {
    QImage picture(sheet::kSheetWidth, sheet::kSheetHeight, QImage::Format_Indexed8);
    if (bytes.size() < sheet::kSheetFileSize) {
        return {};
    }
    QVector<QRgb> colours(static_cast<qsizetype>(sheet::kEntryCount));
    for (int e = 0; e < static_cast<int>(sheet::kEntryCount); ++e) {
        colours[e] = entryColour(bytes.data() + sheet::entryOffset(e));
    }
    picture.setColorTable(colours);
    for (int y = 0; y < sheet::kSheetHeight; ++y) {
        std::memcpy(picture.scanLine(y),
                    bytes.data() + sheet::rowOffset(sheet::kSheetHeight - 1 - y), sheet::kRowBytes);
    }
    return picture;
}

SheetPreview::SheetPreview(QWidget& window, sheet::WorkingState& state, QLabel& sheetView,
                           SwatchPanel& spriteSwatches, SwatchPanel& portraitSwatches)
    : QObject(&window),
      m_window(window),
      m_state(state),
      m_sheetView(sheetView),
      m_spriteSwatches(spriteSwatches),
      m_portraitSwatches(portraitSwatches),
      m_escape(new QShortcut(QKeySequence(Qt::Key_Escape), &window)) {
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, &SheetPreview::end);
}

QString SheetPreview::titleMark() {
    return QString::fromUtf8(" — preview");
}

bool SheetPreview::show(const sheet::SheetEdit& edit) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = sheet::checkedSheetCopy(m_state);
        edit.apply(bytes);
    } catch (const std::exception&) {
        end();
        return false;
    }
    const QImage picture = sheetPicture(bytes);
    if (picture.isNull()) {
        end();
        return false;
    }
    begin();
    m_sheetView.setPixmap(QPixmap::fromImage(picture));
    drawSwatches(bytes);
    emit editShown();
    return true;
}

void SheetPreview::showView(const QImage& picture) {
    begin();
    m_sheetView.setPixmap(QPixmap::fromImage(picture));
}

void SheetPreview::begin() {
    if (m_active) {
        return;
    }
    m_savedTitle = m_window.windowTitle();
    m_savedView = m_sheetView.pixmap();
    m_savedSwatches = {m_spriteSwatches.surface(), m_portraitSwatches.surface()};
    m_window.setWindowTitle(m_savedTitle + titleMark());
    m_escape->setEnabled(true);
    m_active = true;
}

void SheetPreview::drawSwatches(const std::vector<std::uint8_t>& bytes) {
    m_spriteSwatches.drawColourTable(bytes.data());
    m_portraitSwatches.drawColourTable(bytes.data());
}

void SheetPreview::end() {
    if (!m_active) {
        return;
    }
    m_active = false;
    m_escape->setEnabled(false);
    m_window.setWindowTitle(m_savedTitle);
    m_sheetView.setPixmap(m_savedView);
    m_spriteSwatches.drawCellsFrom(m_savedSwatches[0]);
    m_portraitSwatches.drawCellsFrom(m_savedSwatches[1]);
    m_savedView = QPixmap();
    emit ended();
}

}  // namespace ui
