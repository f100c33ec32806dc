// The board's controls: the bar of vision and zoom, the grids of tiles, the alike list, the
// buttons below it and the zoom keys.
#include "ui/board/variant_board.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/board/board_bar.h"
#include "ui/board/variant_kinds.h"
#include "ui/board/variant_tile.h"
#include "ui/document/picture_zoom.h"
#include "ui/editor/editor_context.h"

namespace ui {

namespace {

// The S tiles stand four to a row, the small P tiles four to a row too.
constexpr int kSpriteColumns = 4;
constexpr int kPortraitColumns = 4;
// The alike list's height, in lines of text.
constexpr int kAlikeListLines = 5;
// The bar's measures: the severity slider's width, the gap between the vision and the zoom, the
// zoom buttons' width in lines of text, and the gap between a tile and its caption.
constexpr int kSeverityWidth = 120;
constexpr int kGroupGap = 16;
constexpr int kZoomButtonLines = 2;
constexpr int kCaptionGap = 2;
// The gap between two tiles of a row, in widths of the letter M: their captions stand apart.
constexpr int kTileGapEms = 2;

}  // namespace

// The window runs top to bottom: the bar, the scrolling canvas of tiles, the alike list, then the
// save and release buttons. The canvas holds the message, then the _S heading and grid, then the
// _P heading, the portrait note and the _P grid.
void VariantBoard::createControls() {
    auto* layout = new QVBoxLayout(this);
    auto* barArea = new BoardBar(this);
    auto* bar = barArea->row();
    m_bar = bar;
    layout->addWidget(barArea);

    bar->addWidget(new QLabel(tr("Vision:"), this));
    m_visionBox = new QComboBox(this);
    m_visionBox->setObjectName(QStringLiteral("visionBox"));
    // Each item carries its vision as int data, so setVision can find its item with findData,
    // whatever the order of the items.
    m_visionBox->addItem(tr("Normal vision"), static_cast<int>(sheet::Vision::Normal));
    m_visionBox->addItem(tr("Protanopia (red-blind)"), static_cast<int>(sheet::Vision::Protanopia));
    m_visionBox->addItem(tr("Deuteranopia (green-blind)"),
                         static_cast<int>(sheet::Vision::Deuteranopia));
    m_visionBox->addItem(tr("Tritanopia (blue-blind)"),
                         static_cast<int>(sheet::Vision::Tritanopia));
    bar->addWidget(m_visionBox);
    bar->addWidget(new QLabel(tr("Severity:"), this));
    m_severitySlider = new QSlider(Qt::Horizontal, this);
    m_severitySlider->setObjectName(QStringLiteral("severitySlider"));
    // A slider step is severity times kSeveritySteps. It starts at full and disabled, because the
    // vision starts as Normal.
    m_severitySlider->setRange(0, kSeveritySteps);
    m_severitySlider->setValue(kSeveritySteps);
    m_severitySlider->setFixedWidth(kSeverityWidth);
    m_severitySlider->setEnabled(false);
    bar->addWidget(m_severitySlider);
    m_severityLabel = new QLabel(this);
    m_severityLabel->setObjectName(QStringLiteral("severityLabel"));
    // As wide as its widest text, so that the controls after it stay where they are.
    m_severityLabel->setFixedWidth(
        m_severityLabel->fontMetrics().horizontalAdvance(tr("%1 %").arg(kSeveritySteps)));
    m_severityLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(m_severityLabel);
    bar->addSpacing(kGroupGap);

    auto* zoomOut = new QPushButton(tr("−"), this);
    zoomOut->setObjectName(QStringLiteral("zoomOut"));
    zoomOut->setToolTip(tr("Zoom out (Ctrl+-)"));
    auto* zoomIn = new QPushButton(tr("+"), this);
    zoomIn->setObjectName(QStringLiteral("zoomIn"));
    zoomIn->setToolTip(tr("Zoom in (Ctrl++, Ctrl+wheel)"));
    for (QPushButton* button : {zoomOut, zoomIn}) {
        // Two lines of text wide, so both buttons have one width whatever their sign.
        button->setFixedWidth(button->fontMetrics().height() * kZoomButtonLines);
    }
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    bar->addWidget(zoomOut);
    bar->addWidget(m_zoomLabel);
    bar->addWidget(zoomIn);
    m_wholeButton = new QPushButton(tr("Whole sheet"), this);
    m_wholeButton->setObjectName(QStringLiteral("wholeSheet"));
    m_wholeButton->setToolTip(
        tr("Drag a rectangle over any tile to show that region on every tile"));
    bar->addWidget(m_wholeButton);
    bar->addStretch();
    // Made here but laid out below the list, further down.
    auto* saveButton = new QPushButton(tr("Save picture…"), this);
    saveButton->setObjectName(QStringLiteral("savePicture"));
    auto* releaseButton = new QPushButton(tr("Write release…"), this);
    releaseButton->setObjectName(QStringLiteral("writeRelease"));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("tiles"));
    // The canvas follows the viewport's size, and scroll bars appear only when the tiles need more
    // room.
    m_scroll->setWidgetResizable(true);
    // Created without a parent; setWidget below puts it into the scroll area.
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("canvas"));
    m_canvas->setAutoFillBackground(true);
    auto* canvasLayout = new QVBoxLayout(m_canvas);
    m_message = new QLabel(m_canvas);
    m_message->setObjectName(QStringLiteral("boardMessage"));
    canvasLayout->addWidget(m_message);
    m_headings[kSpriteKind] = new QLabel(tr("Costumes: the _S files"), m_canvas);
    m_headings[kPortraitKind] = new QLabel(tr("Portraits: the _P files"), m_canvas);
    canvasLayout->addWidget(m_headings[kSpriteKind]);
    canvasLayout->addWidget(createTiles(sheet::VariantKind::Sprite, kSpriteColumns, m_canvas));
    canvasLayout->addWidget(m_headings[kPortraitKind]);
    m_portraitNote = new QLabel(m_canvas);
    m_portraitNote->setObjectName(QStringLiteral("portraitNote"));
    m_portraitNote->setWordWrap(true);
    m_portraitNote->hide();
    canvasLayout->addWidget(m_portraitNote);
    canvasLayout->addWidget(createTiles(sheet::VariantKind::Portrait, kPortraitColumns, m_canvas));
    canvasLayout->addStretch();
    m_scroll->setWidget(m_canvas);
    // Installed on the viewport, which receives the wheel events, so Ctrl+wheel reaches
    // eventFilter before the scroll area can scroll.
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    m_alikeList = new QListWidget(this);
    m_alikeList->setObjectName(QStringLiteral("alikeList"));
    // Five lines of text plus the frame at the top and bottom.
    m_alikeList->setFixedHeight(m_alikeList->fontMetrics().height() * kAlikeListLines +
                                2 * m_alikeList->frameWidth());
    layout->addWidget(m_alikeList);
    // What the board makes, below the list, so that the bar above stays narrow enough for a
    // small screen at a large display scale.
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(saveButton);
    actions->addWidget(releaseButton);
    layout->addLayout(actions);

    // A vision change keeps the current severity; a slider change keeps the current vision, its
    // step divided by kSeveritySteps, so a step of half kSeveritySteps gives 0.5.
    connect(m_visionBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        setVision(static_cast<sheet::Vision>(m_visionBox->itemData(index).toInt()), m_severity);
    });
    connect(m_severitySlider, &QSlider::valueChanged, this, [this](int value) {
        setVision(m_vision, static_cast<double>(value) / kSeveritySteps);
    });
    connect(zoomOut, &QPushButton::clicked, this, [this] { setZoom(m_zoom - 1); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { setZoom(m_zoom + 1); });
    connect(m_wholeButton, &QPushButton::clicked, this, [this] { showWholePictures(); });
    // Saving and writing may throw sheet::SheetError, so both run through the context's run, as
    // refresh does.
    connect(saveButton, &QPushButton::clicked, this,
            [this] { m_context.run([this] { savePicture(); }); });
    connect(releaseButton, &QPushButton::clicked, this,
            [this] { m_context.run([this] { m_release.run(); }); });
    // The label starts at the slider's full value. "Whole sheet" waits until a region is dragged.
    m_severityLabel->setText(tr("%1 %").arg(kSeveritySteps));
    m_wholeButton->setEnabled(false);
}

// Cells are laid out row by row: cell i goes to row i / columns and column i % columns, so with 4
// columns variant 6 (i = 5) stands in row 1, column 1.
QWidget* VariantBoard::createTiles(sheet::VariantKind kind, int columns, QWidget* parent) {
    auto* grid = new QWidget(parent);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(grid->fontMetrics().horizontalAdvance(QLatin1Char('M')) *
                                 kTileGapEms);
    Slots& kindSlots = slotsOf(kind);
    for (int i = 0; i < sheet::kVariantsPerKind; ++i) {
        Slot& slot = kindSlots[static_cast<std::size_t>(i)];
        slot.cell = new QWidget(grid);
        auto* cellLayout = new QVBoxLayout(slot.cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->setSpacing(kCaptionGap);
        slot.caption = new QLabel(slot.cell);
        slot.mark = new QLabel(slot.cell);
        // The mark's line is kept when empty, so that the tiles of a row stay level.
        slot.mark->setMinimumHeight(slot.mark->fontMetrics().height());
        slot.mark->setStyleSheet(QStringLiteral("color: #c02010; font-weight: bold"));
        slot.tile = new VariantTile(slot.cell);
        slot.tile->setObjectName(variantName(kind, i + 1));
        cellLayout->addWidget(slot.caption);
        cellLayout->addWidget(slot.mark);
        cellLayout->addWidget(slot.tile, 0, Qt::AlignLeft | Qt::AlignTop);
        cellLayout->addStretch();
        layout->addWidget(slot.cell, i / columns, i % columns, Qt::AlignLeft | Qt::AlignTop);
        // A drag over one tile sets the region for its whole kind through setRegion.
        connect(slot.tile, &VariantTile::regionDragged, this,
                [this, kind](const QRect& region) { setRegion(kind, region); });
    }
    // The stretch after the last column takes the spare width, so the tiles stay packed at the
    // left.
    layout->setColumnStretch(columns, 1);
    m_grids[kindIndex(kind)] = grid;
    return grid;
}

void VariantBoard::addCommand(QAction& action, const char* buttonName) {
    // Added after the bar's stretch, so these buttons gather at its right end.
    auto* button = new QPushButton(action.text(), this);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setToolTip(action.toolTip());
    m_bar->addWidget(button);
    connect(button, &QPushButton::clicked, &action, &QAction::trigger);
    // Added to the board so the action's shortcuts also work while the board's window has focus.
    addAction(&action);
}

void VariantBoard::createActions() {
    auto* zoomIn = new QAction(tr("Zoom in"), this);
    // Ctrl+= too, the same key without Shift; once, since a key bound twice to one action is
    // ambiguous and runs nothing.
    QList<QKeySequence> zoomInKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    // Ctrl+= is added only when the platform's ZoomIn keys lack it.
    const QKeySequence unshifted(tr("Ctrl+="));
    if (!zoomInKeys.contains(unshifted)) {
        zoomInKeys << unshifted;
    }
    zoomIn->setShortcuts(zoomInKeys);
    auto* zoomOut = new QAction(tr("Zoom out"), this);
    zoomOut->setShortcuts(QKeySequence::keyBindings(QKeySequence::ZoomOut));
    auto* actualSize = new QAction(tr("Zoom 1×"), this);
    actualSize->setShortcut(QKeySequence(tr("Ctrl+0")));
    // Added to the board widget so these keys work in the board's own window.
    for (QAction* action : {zoomIn, zoomOut, actualSize}) {
        addAction(action);
    }
    connect(zoomIn, &QAction::triggered, this, [this] { setZoom(m_zoom + 1); });
    connect(zoomOut, &QAction::triggered, this, [this] { setZoom(m_zoom - 1); });
    // Zoom 1× sets kMinPictureZoom directly instead of stepping to it.
    connect(actualSize, &QAction::triggered, this, [this] { setZoom(kMinPictureZoom); });
}

}  // namespace ui
