// The board's own entries in its menu, and the tooltips of its tiles and controls.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include "ui/board/board_menu.h"
#include "ui/board/tile_readout.h"
#include "ui/board/variant_board.h"
#include "ui/board/variant_kinds.h"
#include "ui/board/variant_tile.h"
#include "ui/editor/editor_context.h"

namespace ui {

void VariantBoard::createEntries() {
    m_gridAction = new QAction(tr("Pixel grid"), this);
    m_gridAction->setObjectName(QStringLiteral("gridAction"));
    m_gridAction->setCheckable(true);
    m_gridAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    const QString gridTip =
        tr("Lines between the pixels from 6× on (Ctrl+G), never over a pixel's own colour");
    m_gridAction->setToolTip(gridTip);
    connect(m_gridAction, &QAction::toggled, this, [this](bool on) { setGrid(on); });
    m_gridBox = new QCheckBox(tr("Grid"), this);
    m_gridBox->setObjectName(QStringLiteral("gridBox"));
    m_gridBox->setToolTip(gridTip);
    connect(m_gridBox, &QCheckBox::toggled, this, [this](bool on) { setGrid(on); });
    // Beside the zoom, before "Whole sheet".
    m_bar->insertWidget(m_bar->indexOf(m_wholeButton), m_gridBox);
    m_menu->addEntry(*m_gridAction);

    auto* whole = new QAction(tr("Whole sheet"), this);
    whole->setToolTip(tr("Every tile shows its whole picture again"));
    connect(whole, &QAction::triggered, this, [this] { showWholePictures(); });
    auto* save = new QAction(tr("Save picture…"), this);
    save->setToolTip(tr("Writes the board as shown to a PNG picture"));
    connect(save, &QAction::triggered, this, [this] { m_context.run([this] { savePicture(); }); });
    m_menu->addSeparator();
    m_menu->addEntry(*whole);
    createKindEntries();
    m_menu->addSeparator();
    m_menu->addEntry(*save);
}

void VariantBoard::setGrid(bool grid) {
    if (grid == m_grid) {
        return;
    }
    m_grid = grid;
    {
        const QSignalBlocker blockAction(m_gridAction);
        const QSignalBlocker blockBox(m_gridBox);
        m_gridAction->setChecked(grid);
        m_gridBox->setChecked(grid);
    }
    for (const Slots& kindSlots : m_slots) {
        for (const Slot& slot : kindSlots) {
            slot.tile->setGrid(grid);
        }
    }
    emit viewChanged();
}

void VariantBoard::setTips() {
    m_visionBox->setToolTip(
        tr("The colour vision the tiles are shown as: normal, or as people with a red, green "
           "or blue deficiency see them"));
    const QString severity =
        tr("How strong the deficiency is, from none (0 %) to a whole dichromacy (100 %)");
    m_severitySlider->setToolTip(severity);
    m_severityLabel->setToolTip(severity);
    m_zoomLabel->setToolTip(
        tr("Each sheet pixel as this many pixels a side; Ctrl+wheel zooms about the pointer, "
           "Ctrl++ and Ctrl+- about the middle, Ctrl+0 back to 1×"));
    m_alikeList->setToolTip(tr("The pairs of files that look alike as the vision shown sees them"));
    m_headings[kSpriteKind]->setToolTip(
        tr("The _S files: the whole sheet, each with its palette in palette 1's place"));
    m_headings[kPortraitKind]->setToolTip(
        tr("The _P files: the portrait turned upright, each with its palette in palette 1's "
           "place"));
    for (const sheet::VariantKind kind : kKindsShown) {
        for (int n = 1; n <= sheet::kVariantsPerKind; ++n) {
            const Slot& slot = slotsOf(kind)[static_cast<std::size_t>(n - 1)];
            const QString tip =
                tr("%1: the _%2 file with palette %3 in palette 1's place. Point at a pixel to "
                   "read it out; drag a rectangle to show that region on every tile.")
                    .arg(variantName(kind, n), QString::fromLatin1(sheet::variantLetter(kind)))
                    .arg(sheet::variantPalette(kind, n) + 1);
            slot.tile->setToolTip(tip);
            slot.caption->setToolTip(tip);
            new TileReadout(*slot.tile, kind, n);
        }
    }
}

}  // namespace ui
