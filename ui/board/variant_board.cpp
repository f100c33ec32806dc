/*
 * The board's window is built here and kept in step with the document and its own view settings.
 * The constructor builds the widgets, actions and menu entries, then listens for the document's
 * shownChanged. refreshWhenShown either runs refresh at once or only marks the board stale, and
 * showEvent then refreshes on the next show. refresh rebuilds the pictures and the likeness from
 * the shown bytes, then redraws the kinds, the tiles and the alike list in that order. The zoom,
 * vision and region setters push their values to the tiles and emit viewChanged, and Ctrl+wheel
 * over the tiles zooms about the pointer.
 */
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
#include <QSize>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "sheet/entry_counts.h"
#include "sheet/portrait_band.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"
#include "ui/board/board_menu.h"
#include "ui/board/variant_kinds.h"
#include "ui/board/variant_tile.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/picture_zoom.h"
#include "ui/document/window_way_out.h"
#include "ui/editor/editor_context.h"
#include "ui/editor/preview_title.h"
#include "ui/editor/start_folder.h"
#include "ui/editor/window_placement.h"

namespace ui {

namespace {

// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;
// The size the board opens at, when the screen has room, and the share of the screen's free
// area, in percent, that it takes at most.
constexpr QSize kOpenSize(1180, 820);
// For example, a free area of 1280x680 bounds the board to 1152x612, so the 1180x820 opening size
// shrinks to 1152x612; on a free area of 1920x1040 the bound is 1728x936, and the opening size is
// kept whole.
constexpr int kRoomShare = 90;

}  // namespace

// m_release is built with this board and m_menu after it, in the order the members are declared;
// the picture chooser and the widgets all exist before anything can ask for a refresh.
VariantBoard::VariantBoard(EditorContext& context, WindowCommands& windowCommands)
    : QWidget(nullptr),
      m_context(context),
      m_release(*this, context.startFolder, context.state),
      m_menu(new BoardMenu(*this, windowCommands)) {
    setObjectName(QStringLiteral("variantBoard"));
    // Closing the editor's window ends the program, with the board open or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The default chooser for "Save picture…", which setPictureChooser can replace; an empty name
    // from the dialog is a cancel and becomes nullopt.
    m_pictureChooser = [](QWidget* parent, const QString& suggested) -> std::optional<QString> {
        const QString file = QFileDialog::getSaveFileName(parent, tr("Save the board as a picture"),
                                                          suggested, tr("PNG pictures (*.png)"));
        if (file.isEmpty()) {
            return std::nullopt;
        }
        return file;
    };
    // This comes first because the steps after it write to the widgets it makes; showZoom, for
    // one, sets the text of m_zoomLabel.
    createControls();
    createActions();
    createEntries();
    setTips();
    showZoom();
    showTitle();
    // Only the wish: showEvent bounds this size to the screen on the first show.
    resize(kOpenSize);
    // Connected last, so a document change never meets half-built controls; while the board is
    // hidden it only sets m_stale.
    connect(&m_context.document, &LoadedSheet::shownChanged, this, [this] { refreshWhenShown(); });
}

VariantBoard::~VariantBoard() = default;

VariantBoard::Slots& VariantBoard::slotsOf(sheet::VariantKind kind) {
    return m_slots[kindIndex(kind)];
}

const VariantBoard::Slots& VariantBoard::slotsOf(sheet::VariantKind kind) const {
    return m_slots[kindIndex(kind)];
}

// The zoom is compared after pictureZoomOf has passed on it, so a request that comes back as the
// current zoom does nothing: no tile is touched and no viewChanged is emitted.
void VariantBoard::setZoom(int zoom) {
    zoom = pictureZoomOf(zoom);
    if (zoom == m_zoom) {
        return;
    }
    m_zoom = zoom;
    // Hidden slots get the zoom too, so a tile that is shown later already has it.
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
    // Out-of-range input is clamped rather than refused: -0.2 becomes 0 and 1.3 becomes
    // kFullSeverity.
    severity = std::clamp(severity, 0.0, sheet::kFullSeverity);
    if (vision == m_vision && severity == m_severity) {
        return;
    }
    m_vision = vision;
    m_severity = severity;
    {
        // The box and the slider call setVision back when they change, and the slider would hand
        // back its rounded step instead of the exact severity; blocking both keeps this update
        // from running twice.
        const QSignalBlocker blockBox(m_visionBox);
        const QSignalBlocker blockSlider(m_severitySlider);
        m_visionBox->setCurrentIndex(m_visionBox->findData(static_cast<int>(vision)));
        m_severitySlider->setValue(static_cast<int>(std::lround(severity * kSeveritySteps)));
    }
    m_severitySlider->setEnabled(vision != sheet::Vision::Normal);
    // The label shows the slider's step, so it reads the rounded value and not m_severity itself.
    m_severityLabel->setText(tr("%1 %").arg(m_severitySlider->value()));
    // The likeness depends on the vision, so the tiles and the alike list are redrawn.
    refreshWhenShown();
    emit viewChanged();
}

QRect VariantBoard::region(sheet::VariantKind kind) const {
    return m_regions[kindIndex(kind)];
}

// The region is stored for the kind and pushed to every tile of that kind, hidden ones too; "Whole
// sheet" stays enabled while either kind has a region.
void VariantBoard::setRegion(sheet::VariantKind kind, const QRect& region) {
    m_regions[kindIndex(kind)] = region;
    for (const Slot& slot : slotsOf(kind)) {
        slot.tile->setRegion(region);
    }
    m_wholeButton->setEnabled(!m_regions[kSpriteKind].isNull() ||
                              !m_regions[kPortraitKind].isNull());
    emit viewChanged();
}

// setRegion emits viewChanged once for each kind it resets.
void VariantBoard::showWholePictures() {
    for (const sheet::VariantKind kind : kKindsShown) {
        setRegion(kind, QRect());
    }
}

// While the board is hidden a refresh would be wasted, so the document's change is only
// remembered.
void VariantBoard::refreshWhenShown() {
    if (isVisible()) {
        // Run as a user action is, so that nothing it throws reaches the event loop.
        m_context.run([this] { refresh(); });
    } else {
        m_stale = true;
    }
}

void VariantBoard::showEvent(QShowEvent* event) {
    // m_sized makes the sizing run once, so a size or place the user gives the board survives
    // hiding and showing it again.
    if (!m_sized) {
        // The first time, on the editor's screen, as large as it has room for up to the size
        // the board opens at.
        m_sized = true;
        // Without a screen for the editor's window, the board keeps its size and place as they
        // are.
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
    // m_stale starts true, so the first show always draws the board.
    QWidget::showEvent(event);
    if (m_stale) {
        m_context.run([this] { refresh(); });
    }
}

void VariantBoard::showTitle() {
    QString title = tr("Variants");
    if (const QString name = m_context.document.titleName(); !name.isEmpty()) {
        title += tr(" — %1").arg(name);
    }
    if (m_context.document.previewShown()) {
        title += previewTitleMark();
    }
    setWindowTitle(title);
}

// The flag is cleared first, so a later change sets it afresh even if this refresh throws.
void VariantBoard::refresh() {
    m_stale = false;
    showTitle();
    const LoadedSheet& document = m_context.document;
    const std::vector<std::uint8_t>& bytes = document.shownBytes();
    // A shown preview counts as a sheet even when the loaded file is not one, but the shown bytes
    // must still reach a whole sheet's size.
    const bool isSheet = document.hasFile() && (document.previewShown() || document.isSheet()) &&
                         bytes.size() >= sheet::kSheetFileSize;
    if (!isSheet) {
        // With no bytes there are no pictures, so showTiles hides every cell and showAlike adds
        // nothing.
        m_pictures.update({}, sheet::visionMatrix(m_vision, m_severity));
        m_likeness = {};
        // A bitmap that the load's Rewrite would make a sheet names it.
        m_message->setText(
            !document.hasFile()
                ? tr("Load a sheet to see the files its release would have.")
                : tr("The file loaded is not a sheet: %1%2.")
                      .arg(QString::fromStdString(document.problem().value_or("")),
                           notASheetWayOut(m_context.state.Files, m_context.state.SheetPath)));
    } else {
        m_pictures.update(bytes, sheet::visionMatrix(m_vision, m_severity));
        // The file's own counts, unless a preview has moved its pixels.
        m_likeness =
            document.previewShown()
                ? sheet::CompareVariants(bytes.data(), m_vision, m_severity)
                : sheet::CompareVariants(bytes.data(), document.counts(), m_vision, m_severity);
    }
    m_message->setVisible(!isSheet);
    // The portrait note appears only for a sheet that writes portraits and whose portrait band
    // PortraitBandInNewLayout reports true; otherwise its text is empty.
    const bool newLayout =
        isSheet && !m_likeness.portraits.empty() && sheet::PortraitBandInNewLayout(bytes.data());
    QString note = QString::fromLatin1(sheet::kNewLayoutPortraitText);
    note[0] = note[0].toUpper();
    m_portraitNote->setText(newLayout ? note + QLatin1Char('.') : QString());
    // showTiles reads the likeness and pictures made above, so these run after them.
    showKinds();
    showTiles();
    showAlike();
}

VariantTile* VariantBoard::tile(sheet::VariantKind kind, int number) const {
    // Numbers are one-based, so 1 picks slot 0 and 8 picks slot 7; anything outside 1 to
    // kVariantsPerKind gives nullptr.
    if (number < 1 || number > sheet::kVariantsPerKind) {
        return nullptr;
    }
    const Slot& slot = slotsOf(kind)[static_cast<std::size_t>(number - 1)];
    // showTiles hides the cells of variants with no picture. Visibility is taken relative to the
    // canvas, so the answer holds while the board itself is hidden.
    return slot.cell->isVisibleTo(m_canvas) ? slot.tile : nullptr;
}

bool VariantBoard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A fine-grained wheel sends parts of a notch: one zoom step per whole notch.
            m_wheelRest += wheel->angleDelta().y();
            const int steps = m_wheelRest / kWheelNotch;
            m_wheelRest -= steps * kWheelNotch;
            zoomAbout(m_zoom + steps, wheel->position().toPoint());
            // Consumed, so Ctrl+wheel zooms instead of scrolling; without Ctrl the event goes on
            // and the view scrolls.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace ui
