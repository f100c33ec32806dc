#include "ui/board/variant_board.h"

#include <QAction>
#include <QBuffer>
#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "sheet/entry_counts.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"
#include "ui/board/variant_tile.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_preview.h"
#include "ui/editor/editor_context.h"
#include "ui/editor/window_placement.h"
#include "ui/window/tform1.h"

namespace ui {

namespace {

constexpr std::size_t kSpriteKind = 0;
constexpr std::size_t kPortraitKind = 1;
constexpr std::array<sheet::VariantKind, 2> kKindsShown = {sheet::VariantKind::Sprite,
                                                           sheet::VariantKind::Portrait};

std::size_t kindIndex(sheet::VariantKind kind) {
    return kind == sheet::VariantKind::Sprite ? kSpriteKind : kPortraitKind;
}

// The S tiles stand four to a row, the small P tiles four to a row too.
constexpr int kSpriteColumns = 4;
constexpr int kPortraitColumns = 4;
// The severity slider's steps: hundredths.
constexpr int kSeveritySteps = 100;
// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;
constexpr int kAlikeListLines = 5;
// The size the board opens at, when the screen has room.
constexpr int kOpenWidth = 1180;
constexpr int kOpenHeight = 820;
constexpr int kDistanceDecimals = 3;
// The bar's measures: the severity slider's width, the gap between the vision and the zoom, the
// zoom buttons' width in lines of text, and the gap between a tile and its caption.
constexpr int kSeverityWidth = 120;
constexpr int kGroupGap = 16;
constexpr int kZoomButtonLines = 2;
constexpr int kCaptionGap = 2;
// The share of the screen's free area, in percent, that the board takes at most when it opens.
constexpr int kRoomShare = 90;

QString variantName(sheet::VariantKind kind, int number) {
    return QString::fromLatin1(sheet::variantLetter(kind)) + QString::number(number);
}

// A sentence of the core's words, starting with a capital.
QString sentence(const std::string& words) {
    QString text = QString::fromStdString(words);
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

}  // namespace

VariantBoard::VariantBoard(EditorContext& context)
    : QWidget(nullptr), m_context(context), m_release(*this) {
    setObjectName(QStringLiteral("variantBoard"));
    // Closing the editor's window ends the program, with the board open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_pictureChooser = [](QWidget* parent, const QString& suggested) -> std::optional<QString> {
        const QString file = QFileDialog::getSaveFileName(parent, tr("Save the board as a picture"),
                                                          suggested, tr("PNG pictures (*.png)"));
        if (file.isEmpty()) {
            return std::nullopt;
        }
        return file;
    };
    createControls();
    createActions();
    showZoom();
    showTitle();
    resize(kOpenWidth, kOpenHeight);
    connect(&m_context.document, &LoadedSheet::shownChanged, this, [this] { refreshWhenShown(); });
}

VariantBoard::~VariantBoard() = default;

void VariantBoard::createControls() {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);

    bar->addWidget(new QLabel(tr("Vision:"), this));
    m_visionBox = new QComboBox(this);
    m_visionBox->setObjectName(QStringLiteral("visionBox"));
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
    m_severitySlider->setRange(0, kSeveritySteps);
    m_severitySlider->setValue(kSeveritySteps);
    m_severitySlider->setFixedWidth(kSeverityWidth);
    m_severitySlider->setEnabled(false);
    bar->addWidget(m_severitySlider);
    m_severityLabel = new QLabel(this);
    m_severityLabel->setObjectName(QStringLiteral("severityLabel"));
    bar->addWidget(m_severityLabel);
    bar->addSpacing(kGroupGap);

    auto* zoomOut = new QPushButton(tr("−"), this);
    zoomOut->setObjectName(QStringLiteral("zoomOut"));
    zoomOut->setToolTip(tr("Zoom out (Ctrl+-)"));
    auto* zoomIn = new QPushButton(tr("+"), this);
    zoomIn->setObjectName(QStringLiteral("zoomIn"));
    zoomIn->setToolTip(tr("Zoom in (Ctrl++, Ctrl+wheel)"));
    for (QPushButton* button : {zoomOut, zoomIn}) {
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
    auto* saveButton = new QPushButton(tr("Save picture…"), this);
    saveButton->setObjectName(QStringLiteral("savePicture"));
    auto* releaseButton = new QPushButton(tr("Write release…"), this);
    releaseButton->setObjectName(QStringLiteral("writeRelease"));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("tiles"));
    m_scroll->setWidgetResizable(true);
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
    canvasLayout->addWidget(createTiles(sheet::VariantKind::Portrait, kPortraitColumns, m_canvas));
    canvasLayout->addStretch();
    m_scroll->setWidget(m_canvas);
    m_scroll->viewport()->installEventFilter(this);
    layout->addWidget(m_scroll, 1);

    m_alikeList = new QListWidget(this);
    m_alikeList->setObjectName(QStringLiteral("alikeList"));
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

    connect(m_visionBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        setVision(static_cast<sheet::Vision>(m_visionBox->itemData(index).toInt()), m_severity);
    });
    connect(m_severitySlider, &QSlider::valueChanged, this, [this](int value) {
        setVision(m_vision, static_cast<double>(value) / kSeveritySteps);
    });
    connect(zoomOut, &QPushButton::clicked, this, [this] { setZoom(m_zoom - 1); });
    connect(zoomIn, &QPushButton::clicked, this, [this] { setZoom(m_zoom + 1); });
    connect(m_wholeButton, &QPushButton::clicked, this, [this] { showWholePictures(); });
    connect(saveButton, &QPushButton::clicked, this,
            [this] { m_context.run([this] { savePicture(); }); });
    connect(releaseButton, &QPushButton::clicked, this,
            [this] { m_context.run([this] { m_release.run(); }); });
    m_severityLabel->setText(tr("%1 %").arg(kSeveritySteps));
    m_wholeButton->setEnabled(false);
}

QWidget* VariantBoard::createTiles(sheet::VariantKind kind, int columns, QWidget* parent) {
    auto* grid = new QWidget(parent);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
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
        connect(slot.tile, &VariantTile::regionDragged, this,
                [this, kind](const QRect& region) { setRegion(kind, region); });
    }
    layout->setColumnStretch(columns, 1);
    m_grids[kindIndex(kind)] = grid;
    return grid;
}

void VariantBoard::createActions() {
    auto* zoomIn = new QAction(tr("Zoom in"), this);
    // Ctrl+= too, the same key without Shift; once, since a key bound twice to one action is
    // ambiguous and runs nothing.
    QList<QKeySequence> zoomInKeys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    const QKeySequence unshifted(tr("Ctrl+="));
    if (!zoomInKeys.contains(unshifted)) {
        zoomInKeys << unshifted;
    }
    zoomIn->setShortcuts(zoomInKeys);
    auto* zoomOut = new QAction(tr("Zoom out"), this);
    zoomOut->setShortcuts(QKeySequence::keyBindings(QKeySequence::ZoomOut));
    auto* actualSize = new QAction(tr("Zoom 1×"), this);
    actualSize->setShortcut(QKeySequence(tr("Ctrl+0")));
    for (QAction* action : {zoomIn, zoomOut, actualSize}) {
        addAction(action);
    }
    connect(zoomIn, &QAction::triggered, this, [this] { setZoom(m_zoom + 1); });
    connect(zoomOut, &QAction::triggered, this, [this] { setZoom(m_zoom - 1); });
    connect(actualSize, &QAction::triggered, this, [this] { setZoom(VariantTile::kMinZoom); });
}

VariantBoard::Slots& VariantBoard::slotsOf(sheet::VariantKind kind) {
    return m_slots[kindIndex(kind)];
}

const VariantBoard::Slots& VariantBoard::slotsOf(sheet::VariantKind kind) const {
    return m_slots[kindIndex(kind)];
}

void VariantBoard::setZoom(int zoom) {
    zoom = std::clamp(zoom, VariantTile::kMinZoom, VariantTile::kMaxZoom);
    if (zoom == m_zoom) {
        return;
    }
    m_zoom = zoom;
    for (const Slots& kindSlots : m_slots) {
        for (const Slot& slot : kindSlots) {
            slot.tile->setZoom(m_zoom);
        }
    }
    showZoom();
    emit viewChanged();
}

void VariantBoard::showZoom() {
    m_zoomLabel->setText(tr("Zoom %1×").arg(m_zoom));
}

void VariantBoard::setVision(sheet::Vision vision, double severity) {
    severity = std::clamp(severity, 0.0, sheet::kFullSeverity);
    if (vision == m_vision && severity == m_severity) {
        return;
    }
    m_vision = vision;
    m_severity = severity;
    {
        const QSignalBlocker blockBox(m_visionBox);
        const QSignalBlocker blockSlider(m_severitySlider);
        m_visionBox->setCurrentIndex(m_visionBox->findData(static_cast<int>(vision)));
        m_severitySlider->setValue(static_cast<int>(std::lround(severity * kSeveritySteps)));
    }
    m_severitySlider->setEnabled(vision != sheet::Vision::Normal);
    m_severityLabel->setText(tr("%1 %").arg(m_severitySlider->value()));
    refreshWhenShown();
    emit viewChanged();
}

QRect VariantBoard::region(sheet::VariantKind kind) const {
    return m_regions[kindIndex(kind)];
}

void VariantBoard::setRegion(sheet::VariantKind kind, const QRect& region) {
    m_regions[kindIndex(kind)] = region;
    for (const Slot& slot : slotsOf(kind)) {
        slot.tile->setRegion(region);
    }
    m_wholeButton->setEnabled(!m_regions[kSpriteKind].isNull() ||
                              !m_regions[kPortraitKind].isNull());
}

void VariantBoard::showWholePictures() {
    for (const sheet::VariantKind kind : kKindsShown) {
        setRegion(kind, QRect());
    }
}

void VariantBoard::refreshWhenShown() {
    if (isVisible()) {
        // Run as a user action is, so that nothing it throws reaches the event loop.
        m_context.run([this] { refresh(); });
    } else {
        m_stale = true;
    }
}

void VariantBoard::showEvent(QShowEvent* event) {
    if (!m_sized) {
        // The first time, on the editor's screen, as large as it has room for up to the size
        // the board opens at.
        m_sized = true;
        if (const QScreen* screen = m_context.window.screen()) {
            const QRect room = screen->availableGeometry();
            resize(size().boundedTo(room.size() * kRoomShare / 100));
            // Centred; a board whose controls need more room than the screen has keeps its
            // top-left corner on it.
            const QRect centred(room.topLeft() + QPoint((room.width() - width()) / 2,
                                                        (room.height() - height()) / 2),
                                size());
            move(placeOnScreen(centred, room));
        }
    }
    QWidget::showEvent(event);
    if (m_stale) {
        m_context.run([this] { refresh(); });
    }
}

void VariantBoard::showTitle() {
    const std::string& path = m_context.state.SheetPath;
    QString title = tr("Variants");
    if (m_context.document.hasFile() && !path.empty()) {
        title += tr(" — %1").arg(QFileInfo(QString::fromStdString(path)).fileName());
    }
    if (m_context.document.previewShown()) {
        title += SheetPreview::titleMark();
    }
    setWindowTitle(title);
}

void VariantBoard::refresh() {
    m_stale = false;
    showTitle();
    const LoadedSheet& document = m_context.document;
    const std::vector<std::uint8_t>& bytes = document.shownBytes();
    const bool isSheet = document.hasFile() && (document.previewShown() || document.isSheet()) &&
                         bytes.size() >= sheet::kSheetFileSize;
    if (!isSheet) {
        m_pictures.update({}, sheet::visionMatrix(m_vision, m_severity));
        m_likeness = {};
        m_message->setText(!document.hasFile()
                               ? tr("Load a sheet to see the files its release would have.")
                               : tr("The file loaded is not a sheet: %1.")
                                     .arg(QString::fromStdString(document.problem().value_or(""))));
    } else {
        m_pictures.update(bytes, sheet::visionMatrix(m_vision, m_severity));
        // The file's own counts, unless a preview has moved its pixels.
        m_likeness =
            document.previewShown()
                ? sheet::CompareVariants(bytes.data(), m_vision, m_severity)
                : sheet::CompareVariants(bytes.data(), document.counts(), m_vision, m_severity);
    }
    m_message->setVisible(!isSheet);
    for (QLabel* heading : m_headings) {
        heading->setVisible(isSheet);
    }
    showTiles();
    showAlike();
}

void VariantBoard::showTiles() {
    // Each variant's marks: the numbers of the variants it looks like.
    std::map<std::pair<std::size_t, int>, std::set<int>> like;
    for (const sheet::VariantPair& pair : m_likeness.pairs) {
        if (pair.alike) {
            like[{kindIndex(pair.kind), pair.a}].insert(pair.b);
            like[{kindIndex(pair.kind), pair.b}].insert(pair.a);
        }
    }
    for (const sheet::VariantKind kind : kKindsShown) {
        const sheet::SamePicture same =
            kind == sheet::VariantKind::Sprite ? m_likeness.sameSprites : m_likeness.samePortraits;
        for (int n = 1; n <= sheet::kVariantsPerKind; ++n) {
            const Slot& slot = slotsOf(kind)[static_cast<std::size_t>(n - 1)];
            const auto found = std::find_if(
                m_pictures.pictures().begin(), m_pictures.pictures().end(),
                [&](const VariantPicture& p) { return p.kind == kind && p.number == n; });
            if (found == m_pictures.pictures().end()) {
                slot.cell->hide();
                continue;
            }
            slot.tile->setPicture(found->picture);
            slot.tile->setZoom(m_zoom);
            slot.tile->setRegion(region(kind));
            const auto marks = like.find({kindIndex(kind), n});
            const bool marked = marks != like.end();
            slot.tile->setMarked(marked);
            QString mark;
            if (marked && same != sheet::SamePicture::No) {
                mark = tr("same picture as all");
            } else if (marked) {
                QStringList names;
                for (const int other : marks->second) {
                    names << variantName(kind, other);
                }
                mark = tr("looks like %1").arg(names.join(QStringLiteral(", ")));
            }
            slot.caption->setText(caption(kind, n));
            slot.mark->setText(mark);
            slot.cell->show();
        }
    }
}

QString VariantBoard::seenBy() const {
    static const char* const kDichromats[] = {"", "protanopes", "deuteranopes", "tritanopes"};
    static const char* const kAnomalies[] = {"", "protanomaly", "deuteranomaly", "tritanomaly"};
    const auto index = static_cast<std::size_t>(m_vision);
    if (m_vision == sheet::Vision::Normal || m_severity <= 0) {
        return tr("under normal vision");
    }
    if (m_severity >= sheet::kFullSeverity) {
        return tr("to %1").arg(QString::fromLatin1(kDichromats[index]));
    }
    return tr("with %1 at %2 %")
        .arg(QString::fromLatin1(kAnomalies[index]))
        .arg(std::lround(m_severity * kSeveritySteps));
}

void VariantBoard::showAlike() {
    m_alikeList->clear();
    if (!m_context.document.hasFile() || m_pictures.pictures().empty()) {
        return;
    }
    for (const sheet::VariantKind kind : kKindsShown) {
        const bool sprite = kind == sheet::VariantKind::Sprite;
        const std::vector<int>& inUse = sprite ? m_likeness.sprites : m_likeness.portraits;
        const sheet::SamePicture same = sprite ? m_likeness.sameSprites : m_likeness.samePortraits;
        const QString letter = QString::fromLatin1(sheet::variantLetter(kind));
        if (inUse.empty()) {
            m_alikeList->addItem(
                tr("No _%1 file is written: none of its palettes is in use").arg(letter));
            continue;
        }
        if (same != sheet::SamePicture::No) {
            m_alikeList->addItem(sentence(sheet::samePictureText(kind, same)));
            continue;
        }
        bool anyAlike = false;
        for (const sheet::VariantPair& pair : m_likeness.pairs) {
            if (pair.kind != kind || !pair.alike) {
                continue;
            }
            m_alikeList->addItem(
                tr("%1 and %2 look alike %3 (%4)")
                    .arg(variantName(kind, pair.a), variantName(kind, pair.b), seenBy())
                    .arg(pair.distance, 0, 'f', kDistanceDecimals));
            anyAlike = true;
        }
        if (!anyAlike && inUse.size() > 1) {
            m_alikeList->addItem(tr("No two _%1 files look alike %2").arg(letter, seenBy()));
        }
    }
}

VariantTile* VariantBoard::tile(sheet::VariantKind kind, int number) const {
    if (number < 1 || number > sheet::kVariantsPerKind) {
        return nullptr;
    }
    const Slot& slot = slotsOf(kind)[static_cast<std::size_t>(number - 1)];
    return slot.cell->isVisibleTo(m_canvas) ? slot.tile : nullptr;
}

QString VariantBoard::caption(sheet::VariantKind kind, int number) const {
    return tr("%1 · palette %2")
        .arg(variantName(kind, number))
        .arg(sheet::variantPalette(kind, number) + 1);
}

QStringList VariantBoard::alikeLines() const {
    QStringList lines;
    for (int i = 0; i < m_alikeList->count(); ++i) {
        lines << m_alikeList->item(i)->text();
    }
    return lines;
}

QImage VariantBoard::boardPicture() const {
    // The layouts of the tiles, their cells and grids catch up a level at a time: all of them
    // first, so that the picture is what the screen shows once they have.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return m_canvas->grab().toImage();
}

void VariantBoard::setPictureChooser(PictureChooser chooser) {
    m_pictureChooser = std::move(chooser);
}

void VariantBoard::savePicture() {
    const QString base =
        m_context.state.SheetPath.empty()
            ? QStringLiteral("variants")
            : QFileInfo(QString::fromStdString(m_context.state.SheetPath)).completeBaseName() +
                  QStringLiteral("-variants");
    const QString suggested = QDir(QString::fromStdString(m_context.state.Files.currentFolder()))
                                  .filePath(base + QStringLiteral(".png"));
    const std::optional<QString> chosen = m_pictureChooser(this, suggested);
    if (!chosen) {
        return;
    }
    const std::string path = QDir::fromNativeSeparators(*chosen).toStdString();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!boardPicture().save(&buffer, "PNG")) {
        throw sheet::SheetError(path + ": the board could not be made into a PNG picture");
    }
    m_context.state.Files.writeFileSafely(path,
                                          reinterpret_cast<const std::uint8_t*>(png.constData()),
                                          static_cast<std::size_t>(png.size()));
}

bool VariantBoard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A fine-grained wheel sends parts of a notch: one zoom step per whole notch.
            m_wheelRest += wheel->angleDelta().y();
            const int steps = m_wheelRest / kWheelNotch;
            m_wheelRest -= steps * kWheelNotch;
            setZoom(m_zoom + steps);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace ui
