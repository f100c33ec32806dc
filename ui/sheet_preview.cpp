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

namespace {

QRgb entryRgb(const std::vector<std::uint8_t>& bytes, int entry) {
    const std::uint8_t* at = bytes.data() + sheet::entryOffset(entry);
    return qRgb(at[sheet::kRedByte], at[sheet::kGreenByte], at[sheet::kBlueByte]);
}

// The middle pixel of swatch cell i, whose colour stands for the whole cell.
QPoint cellMiddle(int i) {
    constexpr int kHalf = SwatchPanel::kCellSize / 2;
    return {SwatchPanel::kCellSize * (i % SwatchPanel::kCellsPerRow) + kHalf,
            SwatchPanel::kCellSize * (i / SwatchPanel::kCellsPerRow) + kHalf};
}

}  // namespace

QImage sheetPicture(const std::vector<std::uint8_t>& bytes) {
    QImage picture(sheet::kSheetWidth, sheet::kSheetHeight, QImage::Format_Indexed8);
    if (bytes.size() < sheet::kSheetFileSize) {
        return {};
    }
    QVector<QRgb> colours(static_cast<qsizetype>(sheet::kEntryCount));
    for (int e = 0; e < static_cast<int>(sheet::kEntryCount); ++e) {
        colours[e] = entryRgb(bytes, e);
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
    for (int i = 0; i < SwatchPanel::kEntriesPerPanel; ++i) {
        m_spriteSwatches.drawCell(i, entryRgb(bytes, i));
        m_portraitSwatches.drawCell(i, entryRgb(bytes, SwatchPanel::kEntriesPerPanel + i));
    }
}

void SheetPreview::end() {
    if (!m_active) {
        return;
    }
    m_active = false;
    m_escape->setEnabled(false);
    m_window.setWindowTitle(m_savedTitle);
    m_sheetView.setPixmap(m_savedView);
    for (int i = 0; i < SwatchPanel::kEntriesPerPanel; ++i) {
        m_spriteSwatches.drawCell(i, m_savedSwatches[0].pixel(cellMiddle(i)));
        m_portraitSwatches.drawCell(i, m_savedSwatches[1].pixel(cellMiddle(i)));
    }
    m_savedView = QPixmap();
    emit ended();
}

}  // namespace ui
