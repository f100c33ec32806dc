// The window's controls at their designed places, with their designer names as object names,
// their tab order and the handlers their clicks and presses run.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <string>

#include "sheet/pixel_edits.h"
#include "sheet/sheet_layout.h"
#include "ui/document/sheet_view.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/window/tform1.h"

namespace ui {

namespace {

// The palette buttons stand one per swatch palette row, starting at the panels' top.
constexpr int kPaletteButtonTop = 32;
// Each palette button stands one swatch palette row below the last, so button n sits at 32 + (n -
// 1) row heights, level with its row.
constexpr int kPaletteButtonStep = SwatchPanel::kPaletteRowHeight;

// Image2 shows palettes 1-8, Image3 palettes 9-16.
constexpr int kImage2PaletteOffset = 0;
constexpr int kImage3PaletteOffset = 8;

// Makes a button on `parent` under its designer name at a fixed place; the parent owns it.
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

void TForm1::createControls() {
    // Every place is absolute, in pixels of the fixed 601 x 529 client area, and is measured
    // against the editor's style and font.
    m_controls.load = makeButton(this, "Load", tr("Load a spritesheet"), {8, 8, 256, 25});

    // autoFillBackground makes Qt paint the frame in its palette's Window colour, set to black
    // below.
    m_controls.sheetFrame = new QFrame(this);
    m_controls.sheetFrame->setObjectName(QStringLiteral("Panel1"));
    m_controls.sheetFrame->setGeometry(8, 32, sheet::kSheetWidth, sheet::kSheetHeight);
    m_controls.sheetFrame->setAutoFillBackground(true);
    QPalette black = m_controls.sheetFrame->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_controls.sheetFrame->setPalette(black);

    // The sheet view: the picture at 1:1 from the top-left corner, cut off at the panel's edge.
    m_controls.sheetView = new SheetView(m_controls.sheetFrame);
    m_controls.sheetView->setObjectName(QStringLiteral("Image1"));
    m_controls.sheetView->setGeometry(0, 0, sheet::kSheetWidth, sheet::kSheetHeight);
    m_controls.sheetView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_controls.sheetView->setScaledContents(false);

    // "Portait" and "tavrel" below are the captions' own spelling, kept on purpose: do not
    // correct them.
    m_controls.spriteCaption = makeLabel(this, "Label1", tr("Spritesheet"), {304, 16, 53, 13});
    m_controls.portraitCaption = makeLabel(this, "Label2", tr("Portait"), {528, 16, 30, 13});

    // Both panels stand at y 32, the palette buttons' top, so each button lines up with its swatch
    // row.
    m_controls.spriteSwatches = new SwatchPanel(kImage2PaletteOffset, this);
    m_controls.spriteSwatches->setObjectName(QStringLiteral("Image2"));
    m_controls.spriteSwatches->move(280, 32);
    m_controls.portraitSwatches = new SwatchPanel(kImage3PaletteOffset, this);
    m_controls.portraitSwatches->setObjectName(QStringLiteral("Image3"));
    m_controls.portraitSwatches->move(496, 32);

    m_controls.nullPalette = makeButton(this, "Button10", tr("Null palette"), {376, 8, 120, 24});
    // Button n goes at index n - 1 and gets the object name palette<n>. For example, button 3 is
    // palette3, standing 2 row heights below 32, and its caption pairs palette 3 with 3 +
    // kPortraitPaletteStep.
    for (int n = 1; n <= static_cast<int>(m_controls.paletteButtons.size()); ++n) {
        const std::string name = "palette" + std::to_string(n);
        m_controls.paletteButtons[static_cast<std::size_t>(n - 1)] =
            makeButton(this, name.c_str(),
                       tr("Switch to palettes %1-%2").arg(n).arg(n + sheet::kPortraitPaletteStep),
                       {376, kPaletteButtonTop + kPaletteButtonStep * (n - 1), 120, 24});
    }

    m_controls.revertLayout =
        makeButton(this, "Button8", tr("Revert to old tavrel"), {280, 232, 153, 25});
    m_controls.convertLayout =
        makeButton(this, "Button9", tr("Convert to new tavrel"), {440, 232, 153, 25});
    m_controls.defaultDemo =
        makeButton(this, "standard", tr("Create default demo sprites"), {280, 264, 153, 25});
    m_controls.defaultDemo->setEnabled(false);
    m_controls.customDemo =
        makeButton(this, "Custom", tr("Custom demo sprite"), {440, 264, 153, 25});
    m_controls.customDemo->setEnabled(false);

    m_controls.oldPortraitBox = new QCheckBox(tr("Old tavrel portrait palette"), this);
    m_controls.oldPortraitBox->setObjectName(QStringLiteral("CheckBox1"));
    // 145 pixels wide: the caption fits only with the 4-pixel label spacing of the editor's style.
    m_controls.oldPortraitBox->setGeometry(272, 504, 145, 17);
    // RememberedState sets it from the settings when it is made.
    m_controls.oldPortraitBox->setChecked(false);
}

void TForm1::setControlTabOrder() {
    const auto& p = m_controls.paletteButtons;
    QWidget* const order[] = {m_controls.defaultDemo,
                              m_controls.customDemo,
                              m_controls.load,
                              m_controls.sheetFrame,
                              p[0],
                              p[1],
                              p[2],
                              p[3],
                              p[4],
                              p[5],
                              p[6],
                              p[7],
                              m_controls.revertLayout,
                              m_controls.convertLayout,
                              m_controls.nullPalette,
                              m_controls.oldPortraitBox};
    // Links each entry to the next, order[0] to order[1] through order[14] to order[15]: 15 calls
    // for 16 widgets, so Tab walks the list in turn, starting at the demo buttons.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

// Fills m_editControls in table order: the eight palette buttons at 0-7, then Null palette at 8,
// Convert at 9 and Revert at 10. kNullPaletteControl, kConvertLayoutControl and
// kRevertLayoutControl point at those places, so reordering these pushes changes what those
// buttons apply.
void TForm1::createEditControls() {
    // Each change is made when the control is used, on the layout the check box names then.
    for (int n = 1; n <= static_cast<int>(m_controls.paletteButtons.size()); ++n) {
        m_editControls.push_back(
            {m_controls.paletteButtons[static_cast<std::size_t>(n - 1)],
             [this, n] { return sheet::paletteButtonChange(n, oldPortraitLayout()); }});
    }
    m_editControls.push_back({m_controls.nullPalette, sheet::nullPaletteChange});
    m_editControls.push_back({m_controls.convertLayout, sheet::newLayoutChange});
    m_editControls.push_back({m_controls.revertLayout, sheet::oldLayoutChange});
}

void TForm1::connectClick(QPushButton* button, std::function<void()> handler) {
    // Every click goes through runHandler, so a throw becomes a reported error instead of escaping
    // the slot. The handler is moved into the lambda and lives as long as the connection.
    connect(button, &QPushButton::clicked, this,
            [this, handler = std::move(handler)] { runHandler(handler); });
}

void TForm1::wireHandlers() {
    connectClick(m_controls.load, [this] { chooseAndLoadSheet(); });
    // switchPalettes(n) runs control n - 1, so button 1 applies m_editControls[0], its own palette
    // change.
    for (int n = 1; n <= static_cast<int>(m_controls.paletteButtons.size()); ++n) {
        connectClick(m_controls.paletteButtons[static_cast<std::size_t>(n - 1)],
                     [this, n] { switchPalettes(n); });
    }
    connectClick(m_controls.nullPalette, [this] { applyNullPalette(); });
    connectClick(m_controls.revertLayout, [this] { revertLayout(); });
    connectClick(m_controls.convertLayout, [this] { convertLayout(); });
    // Connected even though both demo buttons start disabled; a click arrives only once a button
    // is enabled.
    connectClick(m_controls.defaultDemo, [this] { buildDefaultDemos(); });
    connectClick(m_controls.customDemo, [this] { makeCustomDemo(); });
}

}  // namespace ui
