#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sheet/working_state.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

namespace ui {

class ButtonPreview;
class ColourEdit;
class DragPreview;
class HoverText;
class NewVariant;
class OutsideChangeReload;
class ForeignSheet;
class SwatchMenu;
class PaletteSwap;
class PixelSwatchMark;
class PixelUsage;
class RampSelection;
class SheetDrop;
class SheetPreview;
class SwatchPanel;
class UndoActions;
class UsageHighlight;

// The editor's only window: the sheet view, the two swatch panels and one button per command.
// Every handler is a plain member function that may throw; the connections run it through
// runHandler(), which reports what it throws and keeps the window going.
//
// Each control keeps its designer name as its Qt object name:
//   designer name        member                  what it is
//   Form1                (the window)            the window itself
//   Load                 m_loadButton            "Load a spritesheet"
//   Panel1               m_sheetFrame            black frame around the sheet view
//   Image1               m_sheetView             the sheet's picture at 1:1
//   Label1               m_spriteCaption         "Spritesheet"
//   Label2               m_portraitCaption       "Portait"
//   Image2               m_spriteSwatches        swatches of palettes 1-8
//   Image3               m_portraitSwatches      swatches of palettes 9-16
//   Button10             m_nullPaletteButton     "Null palette"
//   palette1..palette8   m_paletteButtons[0..7]  "Switch to palettes N-(N+8)"
//   Button8              m_revertLayoutButton    "Revert to old tavrel"
//   Button9              m_convertLayoutButton   "Convert to new tavrel"
//   standard             m_defaultDemoButton     "Create default demo sprites"
//   Custom               m_customDemoButton      "Custom demo sprite"
//   CheckBox1            m_oldPortraitBox        "Old tavrel portrait palette"
// "Portait" and "tavrel" are the captions' own spelling, kept as the window has always shown
// them: do not correct them.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Asks the user for a picture file, starting in `startFolder`; nothing means cancelled.
    using PictureChooser =
        std::function<std::optional<QString>(QWidget* parent, const QString& startFolder)>;
    // Shows a failure's message to the user.
    using ErrorReporter = std::function<void(const QString& message)>;

    static constexpr int kClientWidth = 601;
    static constexpr int kClientHeight = 529;
    // Palette button N gives the portrait palette N + 8.
    static constexpr int kPortraitPaletteStep = 8;

    explicit TForm1(sheet::WorkingState& state, QWidget* parent = nullptr);
    ~TForm1() override;

    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The way the load command picks a file; the open-picture dialog unless replaced.
    void setPictureChooser(PictureChooser chooser);
    // The way failures are shown; a critical message box unless replaced.
    void setErrorReporter(ErrorReporter reporter);

    // Runs one handler to its end; a failure it throws is reported and goes no further.
    void runHandler(const std::function<void()>& handler);

    // The handlers. Each may throw sheet::SheetError; see runHandler().
    // The load command: asks for a file (Load, Ctrl+O) and loads it.
    void chooseAndLoadSheet();
    // The load command's steps once a file is chosen: show it, make it SheetPath, draw the
    // swatches, and offer to rewrite a file of another program as a Sheet. A dropped file and
    // the file named on the command line go the same way.
    void loadSheet(const QString& chosen);
    // Sprites to palette `n` (1-8), portrait to n + 8, on the block that m_oldPortraitBox names.
    void switchPalettes(int n);
    void applyNullPalette();
    void revertLayout();
    void convertLayout();
    void buildDefaultDemos();
    void makeCustomDemo();

    // Reads the colour table of the file at SheetPath and redraws both swatch panels.
    void RefreshSwatches();
    // Replaces the sheet view with the picture in the file at SheetPath.
    void ReloadSheetView();

    // What the window's features work on.
    QLabel& sheetView() const { return *m_sheetView; }
    SwatchPanel& spriteSwatches() const { return *m_spriteSwatches; }
    SwatchPanel& portraitSwatches() const { return *m_portraitSwatches; }
    QAction& openAction() const { return *m_openAction; }
    UndoActions& undoActions() const { return *m_undoActions; }
    ColourEdit& colourEdit() const { return *m_colourEdit; }
    SwatchMenu& swatchMenu() const { return *m_swatchMenu; }
    HoverText& hoverText() const { return *m_hoverText; }
    OutsideChangeReload& outsideChangeReload() const { return *m_outsideChangeReload; }
    SheetPreview& sheetPreview() const { return *m_sheetPreview; }
    ButtonPreview& buttonPreview() const { return *m_buttonPreview; }
    DragPreview& dragPreview() const { return *m_dragPreview; }
    NewVariant& newVariant() const { return *m_newVariant; }
    RampSelection& rampSelection() const { return *m_rampSelection; }
    PaletteSwap& paletteSwap() const { return *m_paletteSwap; }
    PixelUsage& pixelUsage() const { return *m_pixelUsage; }
    UsageHighlight& usageHighlight() const { return *m_usageHighlight; }
    PixelSwatchMark& pixelSwatchMark() const { return *m_pixelSwatchMark; }
    ForeignSheet& foreignSheet() const { return *m_foreignSheet; }

signals:
    // The load command has named a new SheetPath, whether or not its swatches could be drawn.
    void sheetLoaded();
    // The view or the swatches are about to be drawn again from the file.
    void aboutToShowSheet();
    // An edit wrote the loaded sheet: its file's bytes before and after the edit, `size` each.
    void sheetEdited(const std::uint8_t* before, const std::uint8_t* after, std::size_t size);
    // The window wrote these bytes to the loaded sheet: an edit, an undo, a redo or a rewrite.
    void sheetWritten(const std::vector<std::uint8_t>& bytes);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createFeatures();
    void createPreviews();
    void placeOnDesktop();
    void setControlTabOrder();
    void wireHandlers();
    // Clicking `button` runs `handler` through runHandler().
    void connectClick(QPushButton* button, std::function<void()> handler);
    // The press and release of either swatch panel: drag one palette onto another.
    void pickDragSource(const SwatchPanel& panel, QPoint point);
    // Ctrl held at the release swaps the two palettes instead of copying.
    void dropOnPalette(const SwatchPanel& panel, QPoint point, Qt::KeyboardModifiers modifiers);
    // Shows the picture in `path` in the sheet view, or throws sheet::SheetError naming the file.
    void showPicture(const QString& path);
    void reportError(const QString& message);

    sheet::WorkingState& m_state;
    PictureChooser m_chooser;
    ErrorReporter m_reporter;

    // The controls; see the table above.
    QPushButton* m_loadButton = nullptr;
    QFrame* m_sheetFrame = nullptr;
    QLabel* m_sheetView = nullptr;
    QLabel* m_spriteCaption = nullptr;
    QLabel* m_portraitCaption = nullptr;
    SwatchPanel* m_spriteSwatches = nullptr;
    SwatchPanel* m_portraitSwatches = nullptr;
    QPushButton* m_nullPaletteButton = nullptr;
    std::array<QPushButton*, 8> m_paletteButtons{};
    QPushButton* m_revertLayoutButton = nullptr;
    QPushButton* m_convertLayoutButton = nullptr;
    QPushButton* m_defaultDemoButton = nullptr;
    QPushButton* m_customDemoButton = nullptr;
    QCheckBox* m_oldPortraitBox = nullptr;

    // The features beyond the buttons, children of the window.
    QAction* m_openAction = nullptr;
    UndoActions* m_undoActions = nullptr;
    ColourEdit* m_colourEdit = nullptr;
    SwatchMenu* m_swatchMenu = nullptr;
    HoverText* m_hoverText = nullptr;
    SheetDrop* m_sheetDrop = nullptr;
    OutsideChangeReload* m_outsideChangeReload = nullptr;
    SheetPreview* m_sheetPreview = nullptr;
    ButtonPreview* m_buttonPreview = nullptr;
    DragPreview* m_dragPreview = nullptr;
    NewVariant* m_newVariant = nullptr;
    RampSelection* m_rampSelection = nullptr;
    PaletteSwap* m_paletteSwap = nullptr;
    PixelUsage* m_pixelUsage = nullptr;
    UsageHighlight* m_usageHighlight = nullptr;
    PixelSwatchMark* m_pixelSwatchMark = nullptr;
    ForeignSheet* m_foreignSheet = nullptr;
};

}  // namespace ui
