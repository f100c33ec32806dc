#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "working_state.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QShowEvent;

namespace ui {

class SwatchPanel;

// The editor's only window: the sheet view, the two swatch panels and one button per command.
// The controls keep their designer names, as members and as Qt object names. Every handler is
// a plain member function that may throw; the connections run it through runHandler(), which
// reports what it throws and keeps the window going.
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
    void FormCreate();
    void FormShow();
    void LoadClick();
    void palette1Click();
    void palette2Click();
    void palette3Click();
    void palette4Click();
    void palette5Click();
    void palette6Click();
    void palette7Click();
    void palette8Click();
    void Button10Click();
    void Button8Click();
    void Button9Click();
    void standardClick();
    void CustomClick();
    void Image2MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image2MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image3MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image3MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    // The load command's steps once a file is chosen: show it, make it SheetPath, draw the
    // swatches. A file dropped on the window goes the same way.
    void loadChosenFile(const QString& chosen);

    // Reads the colour table of the file at SheetPath and redraws both swatch panels.
    void RefreshSwatches();
    // Replaces the sheet view with the picture in the file at SheetPath.
    void ReloadSheetView();

signals:
    // The load command has put a sheet in place.
    void sheetLoaded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void placeOnDesktop();
    void setControlTabOrder();
    void wireHandlers();
    // Clicking `button` runs `handler` through runHandler().
    void connectClick(QPushButton* button, void (TForm1::*handler)());
    // Sprites to palette N, portrait to N + 8, on the block that CheckBox1 names.
    void applyPaletteButton(int N);
    // The press and release of either swatch panel.
    void swatchPress(const SwatchPanel& panel, int X, int Y);
    void swatchRelease(const SwatchPanel& panel, int X, int Y);
    // Shows the picture in `path` in Image1, or throws sheet::SheetError naming the file.
    void showPicture(const QString& path);
    void reportError(const QString& message);

    sheet::WorkingState& m_state;
    PictureChooser m_chooser;
    ErrorReporter m_reporter;

    // The controls, by their designer names.
    QPushButton* Load = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    SwatchPanel* Image2 = nullptr;
    SwatchPanel* Image3 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* palette1 = nullptr;
    QPushButton* palette2 = nullptr;
    QPushButton* palette3 = nullptr;
    QPushButton* palette4 = nullptr;
    QPushButton* palette5 = nullptr;
    QPushButton* palette6 = nullptr;
    QPushButton* palette7 = nullptr;
    QPushButton* palette8 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* standard = nullptr;
    QPushButton* Custom = nullptr;
    QCheckBox* CheckBox1 = nullptr;
};

}  // namespace ui
