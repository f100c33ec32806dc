/*
 * Builds and runs the swatch panels' right-click menu for one palette, and the palette file dialog
 * behind its export and import entries. The event filter is installed on both panels at
 * construction. It turns a context-menu event on a palette row into showPaletteMenu, adding the
 * panel's palette offset. The menu gathers the extensions' entries, runs through the replaceable
 * menu runner, emits menuClosed and then hands the picked entry's work to the handler runner.
 * Export and import go through the replaceable file chooser, then write the palette or apply an
 * import edit to the document, and post a notice.
 */
#include "ui/swatches/swatch_menu.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>

#include "sheet/edit_cycle.h"
#include "sheet/edit_definitions.h"
#include "sheet/palette_edits.h"
#include "sheet/palette_file.h"
#include "sheet/sheet_layout.h"
#include "ui/document/loaded_sheet.h"
#include "ui/swatches/swatch_panel.h"

namespace ui {

namespace {

// The colour an import that keeps the background starts at.
constexpr int kAfterBackground = 1;

// The default menu runner: QMenu::exec blocks until the menu closes and returns the triggered
// action, or nullptr when it is dismissed.
QAction* runMenu(QMenu& menu, const QPoint& globalPosition) {
    return menu.exec(globalPosition);
}

}  // namespace

std::optional<PaletteFileChoice> askForPaletteFile(QWidget* parent, const QString& title,
                                                   const QString& suggested, bool forWriting) {
    // The order is the combined palette filter, then one per kind, then All files, so front() is
    // the combined one carrying the first kind's suffix.
    const std::vector<PaletteFileFilter> filters = paletteFileFilters();
    QStringList names;
    for (const PaletteFileFilter& filter : filters) {
        names << filter.name;
    }
    QFileDialog dialog(parent, title);
    dialog.setNameFilters(names);
    // The import's choice of where the colours start; made after the dialog, so gone before it.
    QCheckBox keepBackground(QObject::tr("Start at colour 1 (keep the background)"));
    if (forWriting) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(filters.front().suffix);
        // A name typed without an extension takes the one of the chosen kind.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, filters](const QString& chosen) {
                             // All files has an empty suffix, so choosing it keeps whichever
                             // default suffix was set before.
                             for (const PaletteFileFilter& filter : filters) {
                                 if (filter.name == chosen && !filter.suffix.isEmpty()) {
                                     dialog.setDefaultSuffix(filter.suffix);
                                 }
                             }
                         });
        dialog.selectFile(suggested);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDirectory(suggested);
        // Only Qt's own dialog takes a control of the program's.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // If the dialog's layout is not a grid, the box is never shown and stays unchecked, so the
        // import starts at colour 0.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            grid->addWidget(&keepBackground, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    // Cancelling, or accepting with no file, yields nothing, and every caller then returns without
    // doing anything.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // For writing the box is never shown, so firstColour stays 0.
    PaletteFileChoice choice{dialog.selectedFiles().constFirst(), std::nullopt,
                             keepBackground.isChecked() ? kAfterBackground : 0};
    // Only a save picks up a format, and only from a per-kind filter; the combined and All files
    // filters carry none.
    for (const PaletteFileFilter& filter : filters) {
        if (forWriting && filter.name == dialog.selectedNameFilter()) {
            choice.format = filter.format;
        }
    }
    return choice;
}

std::vector<PaletteFileFilter> paletteFileFilters() {
    // With a kind whose extension is ".pal", the pattern is "*.pal", the entry is named "<kind
    // name> (*.pal)" and mid(1) drops the dot to give the suffix "pal".
    std::vector<PaletteFileFilter> each;
    QStringList patterns;
    for (const sheet::PaletteFileKind& kind : sheet::paletteFileKinds()) {
        const QString extension = QString::fromLatin1(kind.extension);
        const QString pattern = QLatin1Char('*') + extension;
        patterns << pattern;
        each.push_back({QStringLiteral("%1 (%2)").arg(QString::fromUtf8(kind.name), pattern),
                        extension.mid(1), kind.format});
    }
    // The combined filter lists every kind's pattern, separated by spaces, under one name.
    std::vector<PaletteFileFilter> filters{
        {QObject::tr("Palette files (%1)").arg(patterns.join(QLatin1Char(' '))),
         each.front().suffix, std::nullopt}};
    filters.insert(filters.end(), each.begin(), each.end());
    filters.push_back({QObject::tr("All files (*)"), QString(), std::nullopt});
    return filters;
}

SwatchMenu::SwatchMenu(QWidget& window, WindowRequests& requests, sheet::WorkingState& state,
                       LoadedSheet& document, const SwatchPanels& swatches, HandlerRunner run)
    : QObject(&window),
      m_window(window),
      m_requests(requests),
      m_state(state),
      m_document(document),
      m_swatches(swatches),
      m_run(std::move(run)),
      m_fileChooser(askForPaletteFile),
      m_menuRunner(runMenu) {
    // Both panels report their events here, so one menu object serves palettes 1-16.
    m_swatches.installEventFilter(this);
}

void SwatchMenu::setPaletteFileChooser(PaletteFileChooser chooser) {
    m_fileChooser = std::move(chooser);
}

void SwatchMenu::setMenuRunner(MenuRunner runner) {
    m_menuRunner = std::move(runner);
}

void SwatchMenu::addMenuExtension(MenuExtension extension) {
    m_extensions.push_back(std::move(extension));
}

void SwatchMenu::exportPalette(int paletteIndex) {
    // A file that is no Sheet is refused before the user picks a name for nothing.
    sheet::checkedSheetCopy(m_state);
    // An empty chooser turns export into a no-op after the check.
    if (!m_fileChooser) {
        return;
    }
    const QFileInfo sheetFile(fromNativePath(m_state.SheetPath));
    // For a sheet at "/a/hero.bmp" and paletteIndex 2 this suggests "/a/hero palette 3.pal";
    // completeBaseName drops only the last extension.
    const QString suggested = sheetFile.dir().filePath(
        tr("%1 palette %2.pal").arg(sheetFile.completeBaseName()).arg(paletteIndex + 1));
    const std::optional<PaletteFileChoice> chosen =
        m_fileChooser(&m_window, tr("Export palette %1").arg(paletteIndex + 1), suggested, true);
    if (!chosen) {
        return;
    }
    std::string path = toNativePath(chosen->path);
    // Without a format (the combined or All files filter) the path stays as typed, and the notice
    // names the format that paletteFormatOf reads from that path.
    if (chosen->format) {
        path = sheet::pathForFormat(path, *chosen->format);
    }
    // If this throws, the notice below is never posted.
    sheet::ExportPalette(m_state, sheet::PaletteIndex::fromIndex(paletteIndex), path);
    m_requests.notify(
        tr("Palette %1 written to %2 (%3, %4 colours)")
            .arg(paletteIndex + 1)
            .arg(QFileInfo(fromNativePath(path)).fileName(),
                 QString::fromUtf8(sheet::paletteFormatName(sheet::paletteFormatOf(path))))
            .arg(sheet::kColoursPerPalette));
}

QString SwatchMenu::importNotice(int number, const QString& path,
                                 const sheet::PaletteImport& taken) {
    return tr("Palette %1 read from %2: %3")
        .arg(number)
        .arg(QFileInfo(path).fileName(), QString::fromStdString(sheet::importSummary(taken)));
}

void SwatchMenu::importPalette(int paletteIndex) {
    sheet::requireLoaded(m_state);
    if (!m_fileChooser) {
        return;
    }
    // The open dialog starts in the folder of the loaded sheet.
    const QString folder = QFileInfo(fromNativePath(m_state.SheetPath)).absolutePath();
    const std::optional<PaletteFileChoice> chosen =
        m_fileChooser(&m_window, tr("Import palette %1").arg(paletteIndex + 1), folder, false);
    if (!chosen) {
        return;
    }
    const sheet::PaletteIndex palette = sheet::PaletteIndex::fromIndex(paletteIndex);
    // The import is built from the working files as an edit and only takes effect when the
    // document applies it; firstColour is 0 or 1 from the dialog's box.
    const sheet::edits::PaletteImportEdit made = sheet::edits::importPalette(
        m_state.Files, palette, toNativePath(chosen->path), chosen->firstColour);
    m_document.apply(made.edit);
    m_requests.notify(importNotice(palette.number(), chosen->path, made.taken));
}

void SwatchMenu::showPaletteMenu(int paletteIndex, const QPoint& globalPosition) {
    QMenu menu(&m_window);
    const int number = paletteIndex + 1;
    QAction* exporting = menu.addAction(tr("Export palette %1…").arg(number));
    QAction* importing = menu.addAction(QString::fromStdString(
        sheet::edits::importPaletteMenuText(sheet::PaletteIndex::fromIndex(paletteIndex))));
    // The extensions' entries are kept until after the menu closes so the picked action can be
    // matched to its work; the menu owns the actions and lives until this returns.
    std::vector<MenuEntry> added;
    for (const MenuExtension& extension : m_extensions) {
        for (MenuEntry& entry : extension(menu, paletteIndex)) {
            added.push_back(std::move(entry));
        }
    }
    // Without a runner nothing counts as picked, but menuClosed is still emitted.
    QAction* picked = m_menuRunner ? m_menuRunner(menu, globalPosition) : nullptr;
    emit menuClosed();
    if (picked == exporting) {
        // The work runs through m_run rather than directly, as every entry's work does.
        m_run([this, paletteIndex] { exportPalette(paletteIndex); });
    } else if (picked == importing) {
        m_run([this, paletteIndex] { importPalette(paletteIndex); });
    }
    for (const MenuEntry& entry : added) {
        // The null check keeps a dismissed menu from running an entry whose action is null.
        if (picked != nullptr && picked == entry.action) {
            m_run(entry.run);
        }
    }
}

bool SwatchMenu::eventFilter(QObject* watched, QEvent* event) {
    const SwatchPanel* panel = m_swatches.panelOf(watched);
    // Other events, and objects that are neither panel, pass through untouched.
    if (event->type() != QEvent::ContextMenu || panel == nullptr) {
        return false;
    }
    const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    // A right click at y = 30 on the panel with offset 8 gives row 30 / 24 = 1, so palette index 9
    // and a menu for palette 10.
    if (const auto row = SwatchPanel::paletteRowAt(menuEvent->pos())) {
        showPaletteMenu(*row + panel->paletteOffset(), menuEvent->globalPos());
        // Outside the grid (y >= 192, say), the event is not consumed and goes on as usual.
        return true;
    }
    return false;
}

}  // namespace ui
