#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sheet/named_edit.h"
#include "sheet/working_state.h"
#include "ui/editor/window_controls.h"
#include "ui/editor/window_requests.h"

class QPushButton;
class QScrollArea;
class QShowEvent;

namespace sheet {
class SheetEdit;
}

namespace ui {

class ForeignSheet;
class LoadNotice;
class OutsideChangeReload;
class LoadedSheet;
class MenuRegistry;
class SheetPreview;
class StartFolder;
class SwatchMenu;
class SwatchPanels;
class UndoActions;
class WindowNotice;
struct EditorContext;

// The editor's only window: the sheet view, the two swatch panels and one button per command.
// Every handler is a plain member function that may throw; the connections run it through
// runHandler(), which reports what it throws and keeps the window going. Its controls keep their
// designer names as their Qt object names (see WindowControls); the window itself is Form1.
// It answers its features' requests (WindowRequests) and makes each feature, handing it what it
// works with.
class TForm1 : public QWidget, public WindowRequests {
    Q_OBJECT

public:
    // Asks the user for a picture file, starting in `startFolder`; nothing means cancelled.
    using PictureChooser =
        std::function<std::optional<QString>(QWidget* parent, const QString& startFolder)>;
    // Shows a failure's message to the user.
    using ErrorReporter = std::function<void(const QString& message)>;
    // Tells the user something that is no failure, without holding up the window.
    using Notifier = std::function<void(const QString& message)>;

    static constexpr int kClientWidth = 601;
    static constexpr int kClientHeight = 529;

    explicit TForm1(sheet::WorkingState& state, QWidget* parent = nullptr);
    ~TForm1() override;

    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The way the load command picks a file; the open-picture dialog unless replaced.
    void setPictureChooser(PictureChooser chooser);
    // The way failures are shown; a critical message box unless replaced.
    void setErrorReporter(ErrorReporter reporter);
    // The way notices are shown; a box that does not hold up the window unless replaced.
    void setNotifier(Notifier notifier);
    // Shows `message` as a notice: a read-only sheet, a sheet deleted while open, a picture the
    // edits will refuse.
    void notify(const QString& message) override;

    // Runs one handler to its end; a failure it throws is reported and goes no further.
    void runHandler(const std::function<void()>& handler);

    // The handlers. Each may throw sheet::SheetError; see runHandler().
    // The load command: asks for a file (Load, Ctrl+O) and loads it.
    void chooseAndLoadSheet();
    // The load command's steps once a file is chosen: show it, make it SheetPath, draw the
    // swatches, and offer to rewrite a file of another program as a Sheet. A dropped file and
    // the file named on the command line go the same way.
    void loadSheet(const QString& chosen) override;
    // When the loaded file is of another program, offers to rewrite it as a Sheet, as its load
    // did.
    void offerRewrite() override;
    // The edit controls' handlers, each one line of the control table: palette button n (1-8),
    // "Null palette", and the two layout buttons.
    void switchPalettes(int n);
    void applyNullPalette();
    void revertLayout();
    void convertLayout();
    void buildDefaultDemos();
    void makeCustomDemo();

    // Reads the file at SheetPath again and redraws both swatch panels from it.
    void RefreshSwatches();
    // Reads the file at SheetPath again and shows its picture in the sheet view.
    void ReloadSheetView();

    // Whether the palette buttons colour the portrait where the old layout keeps it.
    bool oldPortraitLayout() const;

    // What the window's features are handed; tests reach a feature with findChild<T*>().
    EditorContext& context() const { return *m_context; }
    LoadedSheet& document() const { return *m_document; }

    // One edit control and the edit its click applies; its preview shows the same change.
    struct EditControl {
        QPushButton* button;
        std::function<sheet::NamedEdit()> edit;
        sheet::SheetEdit change() const { return edit().change; }
    };
    const std::vector<EditControl>& editControls() const { return m_editControls; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createEditControls();
    void createContext();
    void createFeatures();
    void placeOnDesktop();
    // On a screen too small for the window, makes it scroll; see scrollWhenLarger().
    void fitOnDesktop();
    void setControlTabOrder();
    void wireHandlers();
    // Clicking `button` runs `handler` through runHandler().
    void connectClick(QPushButton* button, std::function<void()> handler);
    // Writes the change of `control` to the loaded sheet.
    void runEditControl(std::size_t control);
    // Draws the view, the swatches and the title from what the document shows.
    void showDocument();
    void reportError(const QString& message);

    sheet::WorkingState& m_state;
    PictureChooser m_chooser;
    ErrorReporter m_reporter;
    Notifier m_notifier;

    // The controls; see WindowControls.
    WindowControls m_controls{};

    // Palette buttons 1-8, "Null palette", "Convert to new tavrel", "Revert to old tavrel".
    std::vector<EditControl> m_editControls;

    // The notice box, the menu's commands, the document, the two things features build on, and
    // the context that hands them out.
    std::unique_ptr<WindowNotice> m_notice;
    std::unique_ptr<MenuRegistry> m_menu;
    LoadedSheet* m_document = nullptr;
    // The scroll area the window's controls went into on a screen too small for it, or nothing.
    QScrollArea* m_scroll = nullptr;
    std::unique_ptr<SwatchPanels> m_swatches;
    std::unique_ptr<StartFolder> m_startFolder;
    SheetPreview* m_preview = nullptr;
    SwatchMenu* m_swatchMenu = nullptr;
    std::unique_ptr<EditorContext> m_context;
    // The features that the window itself calls.
    ForeignSheet* m_foreignSheet = nullptr;
    UndoActions* m_undoActions = nullptr;
    LoadNotice* m_loadNotice = nullptr;
    OutsideChangeReload* m_outsideChange = nullptr;
};

}  // namespace ui
