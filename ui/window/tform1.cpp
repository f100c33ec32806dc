#include "ui/window/tform1.h"
#include "ui/editor/preview_title.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <exception>
#include <string>

#include "sheet/demo_sheet.h"
#include "sheet/edit_cycle.h"
#include "sheet/release_export.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_image.h"
#include "ui/dialogs/open_picture_dialog.h"
#include "ui/dialogs/window_notice.h"
#include "ui/document/foreign_sheet.h"
#include "ui/document/load_notice.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/outside_change_reload.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/sheet_view.h"
#include "ui/document/undo_actions.h"
#include "ui/document/window_way_out.h"
#include "ui/editor/editor_context.h"
#include "ui/editor/sheet_access.h"
#include "ui/editor/start_folder.h"
#include "ui/editor/window_placement.h"
#include "ui/swatches/swatch_menu.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/swatch_panels.h"
#include "ui/window/editor_look.h"
#include "ui/window/menu_registry.h"
#include "ui/window/window_scroll.h"

namespace ui {

namespace {

const char* const kWindowTitle = "Spritesheet Editor Beta";

// Where the window asks to be placed, and its size with a standard frame.
constexpr int kDesignedLeft = 272;
constexpr int kDesignedTop = 190;
constexpr int kOuterWidth = 609;
constexpr int kOuterHeight = 556;

// The places of the edit controls in the control table.
constexpr std::size_t kNullPaletteControl = 8;
constexpr std::size_t kConvertLayoutControl = 9;
constexpr std::size_t kRevertLayoutControl = 10;

}  // namespace

TForm1::TForm1(sheet::WorkingState& state, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_chooser(choosePicture),
      m_reporter([this](const QString& message) {
          QMessageBox::critical(this, QString::fromUtf8(kWindowTitle), message);
      }),
      m_notifier([this](const QString& message) { m_notice->show(message); }),
      m_notice(std::make_unique<WindowNotice>(*this)),
      m_menu(std::make_unique<MenuRegistry>()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    setFont(editorFont());
    setFixedSize(kClientWidth, kClientHeight);
    createControls();
    createEditControls();
    setControlTabOrder();
    wireHandlers();
    placeOnDesktop();
    // The work folder is the current folder at start.
    runHandler([this] { m_state.WorkFolder = m_state.Files.currentFolder(); });
    createContext();
    createFeatures();
    fitOnDesktop();
}

TForm1::~TForm1() {
    m_outsideChange = nullptr;
    // The features watch the window and its controls and hold the context: they go first, the
    // last made first, while the context and the controls they refer to are still here. Left to
    // QWidget's destructor, the window's close and its controls' ends would reach their event
    // filters after the context had gone.
    const QObjectList children = this->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->isWidgetType()) {
            delete *child;
        }
    }
}

void TForm1::setPictureChooser(PictureChooser chooser) {
    m_chooser = std::move(chooser);
}

void TForm1::setErrorReporter(ErrorReporter reporter) {
    m_reporter = std::move(reporter);
}

void TForm1::setNotifier(Notifier notifier) {
    m_notifier = std::move(notifier);
}

void TForm1::notify(const QString& message) {
    if (m_notifier) {
        m_notifier(message);
    }
}

namespace {

// The screen under `point`, else the primary one; nothing without a screen.
const QScreen* screenUnder(QPoint point) {
    const QScreen* screen = QGuiApplication::screenAt(point);
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

void TForm1::placeOnDesktop() {
    const QRect designed(kDesignedLeft, kDesignedTop, kOuterWidth, kOuterHeight);
    const QScreen* screen = screenUnder(designed.topLeft());
    move(screen != nullptr ? placeOnScreen(designed, screen->availableGeometry())
                           : designed.topLeft());
}

void TForm1::fitOnDesktop() {
    // Where the window now stands, at its designed or its remembered place.
    const QRect frame(pos(), QSize(kOuterWidth, kOuterHeight));
    if (const QScreen* screen = screenUnder(frame.topLeft())) {
        m_scroll = scrollWhenLarger(*this, m_scroll, frame, screen->availableGeometry());
    }
}

void TForm1::createContext() {
    // The document is the one owner of the working state's hooks: every edit reaches it.
    m_document = new LoadedSheet(m_state, this);
    const HandlerRunner run = [this](const std::function<void()>& handler) { runHandler(handler); };
    m_swatches =
        std::make_unique<SwatchPanels>(*m_controls.spriteSwatches, *m_controls.portraitSwatches);
    m_preview = new SheetPreview(*this, *m_document);
    m_startFolder = std::make_unique<StartFolder>();
    m_swatchMenu =
        new SwatchMenu(*this, *this, *m_startFolder, m_state, *m_document, *m_swatches, run);
    m_context.reset(new EditorContext{*this, *this, m_controls, *m_menu, m_state, *m_document,
                                      *m_controls.sheetView, *m_swatches, run, *m_preview,
                                      *m_swatchMenu, *m_startFolder});
    connect(m_document, &LoadedSheet::shownChanged, this, [this] { showDocument(); });
}

void TForm1::runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        // Another program saved the sheet while an edit was being written: the window shows that
        // save, as it shows any outside save, before it says the edit was not made.
        const auto* refusal = dynamic_cast<const sheet::SheetError*>(&error);
        if (refusal != nullptr && refusal->kind() == sheet::SheetError::Kind::ChangedMeanwhile &&
            m_outsideChange != nullptr) {
            m_outsideChange->takeSaveNow();
        }
        // sheet::SheetError among them: its message names the file and the failure, and the
        // window adds its own way out where the core leaves that to it.
        reportError(m_document != nullptr ? refusalText(m_state.Files, *m_document, error)
                                          : QString::fromStdString(error.what()));
    } catch (...) {
        reportError(tr("An unknown error stopped the command."));
    }
}

void TForm1::reportError(const QString& message) {
    if (m_reporter) {
        m_reporter(message);
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shown by the program, not restored by the window system: the swatches follow the file.
    if (!event->spontaneous() && !m_state.SheetPath.empty()) {
        runHandler([this] { RefreshSwatches(); });
    }
}

void TForm1::chooseAndLoadSheet() {
    if (!m_chooser) {
        return;
    }
    const std::optional<QString> chosen = m_chooser(this, m_startFolder->folder());
    if (!chosen) {
        return;
    }
    loadSheet(*chosen);
}

void TForm1::loadSheet(const QString& chosen) {
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // Choosing a file makes its folder the current one; the next load starts there.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    const std::string native = toNativePath(path);
    sheet::SheetImage image = sheet::readSheetImage(m_state.Files, native);
    // A file of another program is asked about before it is shown; Cancel keeps the sheet loaded
    // before.
    const std::optional<ForeignSheet::Answer> answer =
        m_foreignSheet->ask(native, image.bytes, false);
    if (answer == ForeignSheet::Answer::Cancel) {
        return;
    }
    m_document->load(native, std::move(image));
    m_startFolder->use(path);
    // Rewritten as a Sheet, the new history's one step.
    if (answer) {
        if (auto rewrite = m_foreignSheet->rewrite(native, m_document->bytes(), *answer)) {
            m_document->rewrite(std::move(rewrite->after));
        }
    }
    m_loadNotice->tell();
}

void TForm1::offerRewrite() {
    // The question a load of the file asks, now, for a file opened as it is.
    const std::vector<std::uint8_t> bytes = m_document->bytes();
    const std::optional<ForeignSheet::Answer> answer =
        m_foreignSheet->ask(m_state.SheetPath, bytes, false);
    if (!answer || *answer == ForeignSheet::Answer::Cancel) {
        return;
    }
    if (auto rewrite = m_foreignSheet->rewrite(m_state.SheetPath, bytes, *answer)) {
        m_document->rewrite(std::move(rewrite->after));
    }
}

bool TForm1::oldPortraitLayout() const {
    return m_controls.oldPortraitBox->isChecked();
}

void TForm1::runEditControl(std::size_t control) {
    m_document->apply(m_editControls[control].edit());
}

void TForm1::switchPalettes(int n) {
    runEditControl(static_cast<std::size_t>(n - 1));
}

void TForm1::applyNullPalette() {
    runEditControl(kNullPaletteControl);
}

void TForm1::convertLayout() {
    runEditControl(kConvertLayoutControl);
}

void TForm1::revertLayout() {
    runEditControl(kRevertLayoutControl);
}

void TForm1::buildDefaultDemos() {
    sheet::BuildRelease(m_state, sheet::joinPath(m_state.WorkFolder, sheet::kRawDemoFolder));
}

void TForm1::makeCustomDemo() {
    sheet::MakeDemoSheet(m_state);
}

void TForm1::RefreshSwatches() {
    m_document->reread();
}

void TForm1::ReloadSheetView() {
    m_document->reread();
}

void TForm1::showDocument() {
    const LoadedSheet& document = *m_document;
    m_controls.sheetView->setPicture(document.shownPicture());
    const LoadedSheet::Colours& colours = document.shownColours();
    m_context->swatches.drawColours(
        [&colours](int entry) { return colours[static_cast<std::size_t>(entry)]; });
    // The loaded file's name, as document editors give it, then the preview's mark last.
    QString title = QString::fromUtf8(kWindowTitle);
    if (const QString name = document.titleName(); !name.isEmpty()) {
        title += QString::fromUtf8(" — ") + name;
    }
    setWindowTitle(title + (document.previewShown() ? previewTitleMark() : QString()));
}

}  // namespace ui
