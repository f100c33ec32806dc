#include "editor_additions.h"

#include <QAction>
#include <QColorDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QStringList>
#include <QToolTip>
#include <QUrl>
#include <algorithm>

#include "hover_text.h"
#include "palette_edits.h"
#include "sheet_check.h"
#include "sheet_error.h"
#include "sheet_layout.h"
#include "sheet_watcher.h"
#include "swatch_panel.h"
#include "tform1.h"

namespace ui {

namespace {

// The most of a loaded file that is read to compare it or to name its pixels.
constexpr qint64 kReadCap = qint64{64} << 20;

std::string toNativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString fromNativePath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

void requireLoaded(const sheet::WorkingState& state) {
    if (state.SheetPath.empty()) {
        throw sheet::SheetError("No spritesheet is loaded");
    }
}

std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial, const QString& title) {
    const QColor colour = QColorDialog::getColor(initial, parent, title);
    if (!colour.isValid()) {
        return std::nullopt;
    }
    return colour;
}

// "pal" for "JASC-PAL (*.pal)": the first extension a name filter lists, or nothing.
QString firstSuffix(const QString& filter) {
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    if (star < 0) {
        return {};
    }
    qsizetype end = star + 2;
    while (end < filter.size() && filter[end].isLetterOrNumber()) {
        ++end;
    }
    return filter.mid(star + 2, end - star - 2);
}

std::optional<QString> choosePaletteFile(QWidget* parent, const QString& title,
                                         const QString& suggested, bool forWriting) {
    QFileDialog dialog(parent, title);
    dialog.setNameFilters({QObject::tr("Palette files (*.pal *.gpl *.act)"),
                           QObject::tr("JASC-PAL (*.pal)"), QObject::tr("GIMP palette (*.gpl)"),
                           QObject::tr("Adobe colour table (*.act)"),
                           QObject::tr("All files (*)")});
    if (forWriting) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("pal"));
        // A name typed without an extension takes the one of the chosen kind.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString& filter) {
                             if (const QString suffix = firstSuffix(filter); !suffix.isEmpty()) {
                                 dialog.setDefaultSuffix(suffix);
                             }
                         });
        dialog.selectFile(suggested);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDirectory(suggested);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

QAction* runMenu(QMenu& menu, const QPoint& globalPosition) {
    return menu.exec(globalPosition);
}

// The first local file among dropped data, if any.
std::optional<QString> droppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return std::nullopt;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return std::nullopt;
}

}  // namespace

EditorAdditions::EditorAdditions(TForm1& form, sheet::WorkingState& state)
    : QObject(&form),
      m_form(form),
      m_state(state),
      m_watcher(new SheetWatcher(this)),
      m_sheetView(form.findChild<QLabel*>(QStringLiteral("Image1"))),
      m_left(form.findChild<SwatchPanel*>(QStringLiteral("Image2"))),
      m_right(form.findChild<SwatchPanel*>(QStringLiteral("Image3"))),
      m_colourChooser(chooseColour),
      m_fileChooser(choosePaletteFile),
      m_menuRunner(runMenu) {
    setObjectName(QStringLiteral("EditorAdditions"));
    m_state.SheetEdited = [this](const std::uint8_t* before, const std::uint8_t* after,
                                 std::size_t size) {
        m_history.record(m_state.SheetPath, before, after, size);
        wroteSheet(after, size);
    };

    addShortcuts();
    connect(&form, &TForm1::sheetLoaded, this, [this] { sheetLoaded(); });
    connect(m_watcher, &SheetWatcher::changed, this, [this] { checkOutsideChange(); });

    for (SwatchPanel* panel : {m_left, m_right}) {
        panel->installEventFilter(this);
        connect(panel, &SwatchPanel::mouseDoubleClicked, this,
                [this, panel](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point) {
                    const auto entry = swatchEntryAt(panel->paletteOffset(), point);
                    if (button != Qt::LeftButton || !entry || m_state.SheetPath.empty()) {
                        return;
                    }
                    m_form.runHandler([this, entry] { editColour(*entry); });
                });
    }
    m_sheetView->installEventFilter(this);
    m_form.setAcceptDrops(true);
    m_form.installEventFilter(this);
}

EditorAdditions::~EditorAdditions() {
    // The hook points at this object; an edit after it is gone must not call it.
    m_state.SheetEdited = nullptr;
}

void EditorAdditions::setColourChooser(ColourChooser chooser) {
    m_colourChooser = std::move(chooser);
}

void EditorAdditions::setPaletteFileChooser(PaletteFileChooser chooser) {
    m_fileChooser = std::move(chooser);
}

void EditorAdditions::setMenuRunner(MenuRunner runner) {
    m_menuRunner = std::move(runner);
}

void EditorAdditions::addShortcuts() {
    const auto add = [this](QKeySequence keys, void (EditorAdditions::*command)()) {
        auto* shortcut = new QShortcut(keys, &m_form);
        connect(shortcut, &QShortcut::activated, this,
                [this, command] { m_form.runHandler([this, command] { (this->*command)(); }); });
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), &EditorAdditions::undo);
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), &EditorAdditions::redo);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &EditorAdditions::redo);

    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), &m_form);
    connect(open, &QShortcut::activated, this,
            [this] { m_form.runHandler([this] { m_form.LoadClick(); }); });
}

void EditorAdditions::undo() {
    if (m_history.Undo(m_state)) {
        wroteSheet(m_history.lastWritten().data(), m_history.lastWritten().size());
        m_form.RefreshSwatches();
    }
}

void EditorAdditions::redo() {
    if (m_history.Redo(m_state)) {
        wroteSheet(m_history.lastWritten().data(), m_history.lastWritten().size());
        m_form.RefreshSwatches();
    }
}

void EditorAdditions::editColour(int entry) {
    requireLoaded(m_state);
    const std::vector<std::uint8_t> bytes = readLoadedFile();
    sheet::requireSheet(m_state.SheetPath, bytes.data(), bytes.size());
    const std::uint8_t* at = bytes.data() + sheet::entryOffset(entry);
    const QColor initial(at[sheet::kRedByte], at[sheet::kGreenByte], at[sheet::kBlueByte]);
    if (!m_colourChooser) {
        return;
    }
    const std::optional<QColor> chosen = m_colourChooser(&m_form, initial, entryName(entry));
    if (!chosen) {
        return;
    }
    sheet::SetEntryColour(m_state, entry,
                          sheet::Rgb{static_cast<std::uint8_t>(chosen->red()),
                                     static_cast<std::uint8_t>(chosen->green()),
                                     static_cast<std::uint8_t>(chosen->blue())});
    m_form.RefreshSwatches();
}

void EditorAdditions::exportPalette(int paletteIndex) {
    requireLoaded(m_state);
    if (!m_fileChooser) {
        return;
    }
    const QFileInfo sheetFile(fromNativePath(m_state.SheetPath));
    const QString suggested = sheetFile.dir().filePath(
        tr("%1 palette %2.pal").arg(sheetFile.completeBaseName()).arg(paletteIndex + 1));
    const std::optional<QString> chosen =
        m_fileChooser(&m_form, tr("Export palette %1").arg(paletteIndex + 1), suggested, true);
    if (!chosen) {
        return;
    }
    sheet::ExportPalette(m_state, paletteIndex, toNativePath(*chosen));
}

void EditorAdditions::importPalette(int paletteIndex) {
    requireLoaded(m_state);
    if (!m_fileChooser) {
        return;
    }
    const QString folder = QFileInfo(fromNativePath(m_state.SheetPath)).absolutePath();
    const std::optional<QString> chosen =
        m_fileChooser(&m_form, tr("Import palette %1").arg(paletteIndex + 1), folder, false);
    if (!chosen) {
        return;
    }
    sheet::ImportPalette(m_state, paletteIndex, toNativePath(*chosen));
    m_form.RefreshSwatches();
}

void EditorAdditions::showPaletteMenu(int paletteIndex, const QPoint& globalPosition) {
    QMenu menu(&m_form);
    const int number = paletteIndex + 1;
    QAction* exporting = menu.addAction(tr("Export palette %1…").arg(number));
    QAction* importing = menu.addAction(tr("Import palette %1…").arg(number));
    QAction* picked = m_menuRunner ? m_menuRunner(menu, globalPosition) : nullptr;
    if (picked == exporting) {
        m_form.runHandler([this, paletteIndex] { exportPalette(paletteIndex); });
    } else if (picked == importing) {
        m_form.runHandler([this, paletteIndex] { importPalette(paletteIndex); });
    }
}

std::optional<QString> EditorAdditions::swatchToolTip(const SwatchPanel& panel,
                                                      QPoint point) const {
    const auto entry = swatchEntryAt(panel.paletteOffset(), point);
    if (!entry || m_state.SheetPath.empty()) {
        return std::nullopt;
    }
    try {
        const std::vector<std::uint8_t> bytes = readLoadedFile();
        if (bytes.size() < sheet::kPixelDataOffset) {
            return std::nullopt;
        }
        return swatchHoverText(*entry, bytes.data() + sheet::entryOffset(*entry));
    } catch (const sheet::SheetError&) {
        return std::nullopt;
    }
}

std::optional<QString> EditorAdditions::sheetViewToolTip(QPoint point) const {
    if (m_state.SheetPath.empty() || point.x() < 0 || point.x() >= sheet::kSheetWidth ||
        point.y() < 0 || point.y() >= sheet::kSheetHeight) {
        return std::nullopt;
    }
    try {
        const std::vector<std::uint8_t> bytes = readLoadedFile();
        if (sheet::sheetProblem(bytes.data(), bytes.size())) {
            return std::nullopt;
        }
        // Picture rows count from the top; the file stores them from the bottom.
        const int row = sheet::kSheetHeight - 1 - point.y();
        return sheetViewHoverText(point.x(), point.y(), bytes[sheet::pixelOffset(point.x(), row)]);
    } catch (const sheet::SheetError&) {
        return std::nullopt;
    }
}

bool EditorAdditions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_form) {
        switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                return handleDrop(event);
            default:
                return false;
        }
    }
    if (event->type() == QEvent::ToolTip &&
        (watched == m_sheetView || watched == m_left || watched == m_right)) {
        return handleToolTip(static_cast<QWidget*>(watched), event);
    }
    if (event->type() == QEvent::ContextMenu && (watched == m_left || watched == m_right)) {
        const auto* panel = static_cast<SwatchPanel*>(watched);
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (const auto row = SwatchPanel::paletteRowAt(menuEvent->pos())) {
            showPaletteMenu(*row + panel->paletteOffset(), menuEvent->globalPos());
            return true;
        }
    }
    return false;
}

bool EditorAdditions::handleToolTip(QWidget* widget, QEvent* event) {
    const auto* help = static_cast<QHelpEvent*>(event);
    std::optional<QString> text;
    QRect area;
    if (widget == m_sheetView) {
        text = sheetViewToolTip(help->pos());
        // One pixel: moving on names the next one.
        area = QRect(help->pos(), QSize(1, 1));
    } else {
        text = swatchToolTip(*static_cast<SwatchPanel*>(widget), help->pos());
        constexpr int kCell = SwatchPanel::kCellSize;
        area =
            QRect(help->pos().x() / kCell * kCell, help->pos().y() / kCell * kCell, kCell, kCell);
    }
    if (text) {
        QToolTip::showText(help->globalPos(), *text, widget, area);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

bool EditorAdditions::handleDrop(QEvent* event) {
    auto* drop = static_cast<QDropEvent*>(event);
    const std::optional<QString> file = droppedFile(drop->mimeData());
    if (!file) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        // Loaded once the drop is over, so that a message box does not hold up the program the
        // file came from.
        QMetaObject::invokeMethod(
            this, [this, path = *file] { m_form.runHandler([&] { m_form.loadChosenFile(path); }); },
            Qt::QueuedConnection);
    }
    return true;
}

void EditorAdditions::sheetLoaded() {
    m_history.clear();
    try {
        m_known = readLoadedFile();
    } catch (const sheet::SheetError&) {
        m_known.reset();
    }
    m_watcher->watch(fromNativePath(m_state.SheetPath));
}

void EditorAdditions::wroteSheet(const std::uint8_t* bytes, std::size_t size) {
    m_known = std::vector<std::uint8_t>(bytes, bytes + size);
    // The safe write-back put a new file in the old one's place.
    m_watcher->rearm();
}

void EditorAdditions::checkOutsideChange() {
    if (m_state.SheetPath.empty()) {
        return;
    }
    std::vector<std::uint8_t> now;
    try {
        now = readLoadedFile();
    } catch (const sheet::SheetError&) {
        // Gone or unreadable for now; the folder watch tells when it is back.
        return;
    }
    if (m_known && now == *m_known) {
        return;
    }
    m_known = std::move(now);
    m_form.runHandler([this] {
        m_form.ReloadSheetView();
        m_form.RefreshSwatches();
    });
}

std::vector<std::uint8_t> EditorAdditions::readLoadedFile() const {
    const qint64 size = QFileInfo(fromNativePath(m_state.SheetPath)).size();
    // One byte more than the file's size shows a file that grew meanwhile.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::min(size, kReadCap) + 1));
    const std::size_t read = m_state.Files.readFile(m_state.SheetPath, sheet::FileLayer::kReadOnly,
                                                    bytes.data(), bytes.size());
    bytes.resize(read);
    return bytes;
}

}  // namespace ui
