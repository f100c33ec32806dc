#include "tform1.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <exception>
#include <string>

#include "demo_sheet.h"
#include "edit_cycle.h"
#include "editor_additions.h"
#include "editor_look.h"
#include "open_picture_dialog.h"
#include "release_export.h"
#include "sheet_edits.h"
#include "sheet_error.h"
#include "sheet_layout.h"
#include "swatch_panel.h"

namespace ui {

namespace {

const char* const kWindowTitle = "Spritesheet Editor Beta";

// Where the window asks to be placed, and its size with a standard frame.
constexpr int kDesignedLeft = 272;
constexpr int kDesignedTop = 190;
constexpr int kOuterWidth = 609;
constexpr int kOuterHeight = 556;

// The palette buttons stand one per swatch palette row, starting at the panels' top.
constexpr int kPaletteButtonCount = 8;
constexpr int kPaletteButtonTop = 32;
constexpr int kPaletteButtonStep = SwatchPanel::kPaletteRowHeight;
// Button N gives the portrait palette N + 8.
constexpr int kPortraitPaletteStep = 8;

// Image2 shows palettes 1-8, Image3 palettes 9-16.
constexpr int kImage2PaletteOffset = 0;
constexpr int kImage3PaletteOffset = 8;

std::string toNativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString fromNativePath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, QRect place) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Labels take the size of their caption in the window's font, from their designed corner.
    label->adjustSize();
    return label;
}

}  // namespace

TForm1::TForm1(sheet::WorkingState& state, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_chooser(choosePicture),
      m_reporter(
          [this](const QString& message) { QMessageBox::critical(this, windowTitle(), message); }) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    setFont(editorFont());
    setFixedSize(kClientWidth, kClientHeight);
    createControls();
    setControlTabOrder();
    wireHandlers();
    placeOnDesktop();
    m_state.ReloadSheetView = [this] { ReloadSheetView(); };
    runHandler([this] { FormCreate(); });
    // Undo, colour edits, tooltips, palette files, drops and the file watch; owned by the window.
    new EditorAdditions(*this, m_state);
}

TForm1::~TForm1() {
    // The hook points at this window; an edit after it is gone must not call it.
    m_state.ReloadSheetView = nullptr;
}

void TForm1::setPictureChooser(PictureChooser chooser) {
    m_chooser = std::move(chooser);
}

void TForm1::setErrorReporter(ErrorReporter reporter) {
    m_reporter = std::move(reporter);
}

void TForm1::createControls() {
    Load = makeButton(this, "Load", tr("Load a spritesheet"), {8, 8, 256, 25});

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 32, sheet::kSheetWidth, sheet::kSheetHeight);
    Panel1->setAutoFillBackground(true);
    QPalette black = Panel1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(black);

    // The sheet view: the picture at 1:1 from the top-left corner, cut off at the panel's edge.
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, sheet::kSheetWidth, sheet::kSheetHeight);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(false);

    Label1 = makeLabel(this, "Label1", tr("Spritesheet"), {304, 16, 53, 13});
    Label2 = makeLabel(this, "Label2", tr("Portait"), {528, 16, 30, 13});

    Image2 = new SwatchPanel(kImage2PaletteOffset, this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->move(280, 32);
    Image3 = new SwatchPanel(kImage3PaletteOffset, this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->move(496, 32);

    Button10 = makeButton(this, "Button10", tr("Null palette"), {376, 8, 120, 24});
    QPushButton** paletteButtons[kPaletteButtonCount] = {
        &palette1, &palette2, &palette3, &palette4, &palette5, &palette6, &palette7, &palette8};
    for (int n = 1; n <= kPaletteButtonCount; ++n) {
        const std::string name = "palette" + std::to_string(n);
        *paletteButtons[n - 1] = makeButton(
            this, name.c_str(), tr("Switch to palettes %1-%2").arg(n).arg(n + kPortraitPaletteStep),
            {376, kPaletteButtonTop + kPaletteButtonStep * (n - 1), 120, 24});
    }

    Button8 = makeButton(this, "Button8", tr("Revert to old tavrel"), {280, 232, 153, 25});
    Button9 = makeButton(this, "Button9", tr("Convert to new tavrel"), {440, 232, 153, 25});
    standard = makeButton(this, "standard", tr("Create default demo sprites"), {280, 264, 153, 25});
    standard->setEnabled(false);
    Custom = makeButton(this, "Custom", tr("Custom demo sprite"), {440, 264, 153, 25});
    Custom->setEnabled(false);

    CheckBox1 = new QCheckBox(tr("Old tavrel portrait palette"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(272, 504, 145, 17);
    CheckBox1->setChecked(false);
}

void TForm1::placeOnDesktop() {
    // The designed place, moved in as far as needed for the whole window to be on the screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        move(kDesignedLeft, kDesignedTop);
        return;
    }
    const QRect desk = screen->availableGeometry();
    const int left = std::max(desk.left(), std::min(kDesignedLeft, desk.right() + 1 - kOuterWidth));
    const int top = std::max(desk.top(), std::min(kDesignedTop, desk.bottom() + 1 - kOuterHeight));
    move(left, top);
}

void TForm1::setControlTabOrder() {
    const QWidget* order[] = {standard, Custom,   Load,     Panel1,   palette1, palette2,
                              palette3, palette4, palette5, palette6, palette7, palette8,
                              Button8,  Button9,  Button10, CheckBox1};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
    }
}

void TForm1::connectClick(QPushButton* button, void (TForm1::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { runHandler([this, handler] { (this->*handler)(); }); });
}

void TForm1::wireHandlers() {
    connectClick(Load, &TForm1::LoadClick);
    connectClick(palette1, &TForm1::palette1Click);
    connectClick(palette2, &TForm1::palette2Click);
    connectClick(palette3, &TForm1::palette3Click);
    connectClick(palette4, &TForm1::palette4Click);
    connectClick(palette5, &TForm1::palette5Click);
    connectClick(palette6, &TForm1::palette6Click);
    connectClick(palette7, &TForm1::palette7Click);
    connectClick(palette8, &TForm1::palette8Click);
    connectClick(Button10, &TForm1::Button10Click);
    connectClick(Button8, &TForm1::Button8Click);
    connectClick(Button9, &TForm1::Button9Click);
    connectClick(standard, &TForm1::standardClick);
    connectClick(Custom, &TForm1::CustomClick);

    using MouseHandler = void (TForm1::*)(Qt::MouseButton, Qt::KeyboardModifiers, int, int);
    const auto wireMouse = [this](SwatchPanel* panel, auto signal, MouseHandler handler) {
        connect(panel, signal, this,
                [this, handler](Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint at) {
                    runHandler([&] { (this->*handler)(button, shift, at.x(), at.y()); });
                });
    };
    wireMouse(Image2, &SwatchPanel::mousePressed, &TForm1::Image2MouseDown);
    wireMouse(Image2, &SwatchPanel::mouseReleased, &TForm1::Image2MouseUp);
    wireMouse(Image3, &SwatchPanel::mousePressed, &TForm1::Image3MouseDown);
    wireMouse(Image3, &SwatchPanel::mouseReleased, &TForm1::Image3MouseUp);
}

void TForm1::runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const sheet::SheetError& error) {
        reportError(QString::fromStdString(error.what()));
    } catch (const std::exception& error) {
        reportError(QString::fromStdString(error.what()));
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
    // Shown by the program, not restored by the window system.
    if (!event->spontaneous()) {
        runHandler([this] { FormShow(); });
    }
}

void TForm1::FormCreate() {
    m_state.WorkFolder = m_state.Files.currentFolder();
}

void TForm1::FormShow() {
    if (!m_state.SheetPath.empty()) {
        RefreshSwatches();
    }
}

void TForm1::LoadClick() {
    if (!m_chooser) {
        return;
    }
    const std::optional<QString> chosen = m_chooser(this, QDir::currentPath());
    if (!chosen) {
        return;
    }
    loadChosenFile(*chosen);
}

void TForm1::loadChosenFile(const QString& chosen) {
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // Choosing a file makes its folder the current one; the next load starts there.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    showPicture(path);
    m_state.SheetPath = toNativePath(path);
    RefreshSwatches();
    emit sheetLoaded();
}

void TForm1::applyPaletteButton(int N) {
    sheet::ApplyPalettes(m_state, static_cast<std::uint8_t>(N),
                         static_cast<std::uint8_t>(N + kPortraitPaletteStep),
                         CheckBox1->isChecked());
}

void TForm1::palette1Click() {
    applyPaletteButton(1);
}
void TForm1::palette2Click() {
    applyPaletteButton(2);
}
void TForm1::palette3Click() {
    applyPaletteButton(3);
}
void TForm1::palette4Click() {
    applyPaletteButton(4);
}
void TForm1::palette5Click() {
    applyPaletteButton(5);
}
void TForm1::palette6Click() {
    applyPaletteButton(6);
}
void TForm1::palette7Click() {
    applyPaletteButton(7);
}
void TForm1::palette8Click() {
    applyPaletteButton(8);
}

void TForm1::Button10Click() {
    sheet::ApplyPalettes(m_state, 1, 1, CheckBox1->isChecked());
}

void TForm1::Button8Click() {
    sheet::RevertToOldLayout(m_state);
}

void TForm1::Button9Click() {
    sheet::ConvertToNewLayout(m_state);
}

void TForm1::standardClick() {
    sheet::BuildRelease(m_state, sheet::joinPath(m_state.WorkFolder, sheet::kRawDemoFolder));
}

void TForm1::CustomClick() {
    sheet::MakeDemoSheet(m_state);
}

void TForm1::Image2MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    swatchPress(*Image2, X, Y);
}

void TForm1::Image2MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    swatchRelease(*Image2, X, Y);
}

void TForm1::Image3MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    swatchPress(*Image3, X, Y);
}

void TForm1::Image3MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    swatchRelease(*Image3, X, Y);
}

void TForm1::swatchPress(const SwatchPanel& panel, int X, int Y) {
    // Outside the grid DragSource keeps the value of the last press.
    if (const auto row = SwatchPanel::paletteRowAt({X, Y})) {
        m_state.DragSource = static_cast<std::uint8_t>(*row + panel.paletteOffset());
    }
}

void TForm1::swatchRelease(const SwatchPanel& panel, int X, int Y) {
    if (const auto row = SwatchPanel::paletteRowAt({X, Y})) {
        m_state.DragTarget = static_cast<std::uint8_t>(*row + panel.paletteOffset());
        sheet::CopyPalette(m_state, m_state.DragSource, m_state.DragTarget);
    }
    RefreshSwatches();
}

void TForm1::RefreshSwatches() {
    sheet::ReadColourTable(m_state);
    const std::uint8_t* table = m_state.WorkBuffer.data();
    for (int i = 0; i < SwatchPanel::kEntriesPerPanel; ++i) {
        const std::uint32_t left = sheet::displayColour(table + sheet::entryOffset(i));
        const std::uint32_t right =
            sheet::displayColour(table + sheet::entryOffset(SwatchPanel::kEntriesPerPanel + i));
        // The display colour keeps red in its low byte; a QRgb keeps blue there.
        const auto toRgb = [](std::uint32_t colour) {
            return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                        static_cast<int>((colour >> 16) & 0xFF));
        };
        Image2->drawCell(i, toRgb(left));
        Image3->drawCell(i, toRgb(right));
    }
}

void TForm1::ReloadSheetView() {
    showPicture(fromNativePath(m_state.SheetPath));
}

void TForm1::showPicture(const QString& path) {
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        throw sheet::SheetError(toNativePath(path) + ": cannot be shown as a picture: " +
                                reader.errorString().toStdString());
    }
    Image1->setPixmap(QPixmap::fromImage(picture));
}

}  // namespace ui
