#pragma once

#include <QColor>
#include <QEvent>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sheet/palette_file.h"
#include "tests/window_fixture.h"

class QLabel;
class QWidget;

namespace ui {
class SwatchPanel;
}

// The editor window with the dialogs of its features answered by the test: the colour dialog
// picks m_nextColour, the palette file dialogs pick m_nextFile, a context menu picks the action
// whose text is m_pick. Expectations use the layout's numbers directly, not the code's
// constants.
namespace fixture {

// The pixel byte shown at picture position (x, y): stored row 487 - y.
std::uint8_t pixelAt(const Bytes& bytes, int x, int y);
// The middle of the cell that shows entry 128 * panel + i.
QPoint cellCentre(int i);
// Waits, handling events, until `done` holds; false if it never does within a generous limit.
bool eventually(const std::function<bool()>& done);
// A sheet unlike makeSheet in its pixels and its colours.
Bytes otherSheet();

class FeatureTest : public WindowTest {
protected:
    FeatureTest();

    ui::SwatchPanel* panel(const char* name) const;
    QLabel* sheetView() const;

    Bytes onDisk() const { return readBytes(m_path); }
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers);
    void undoKey() { keys(Qt::Key_Z, Qt::ControlModifier); }
    // Sends one press, move or release of `button` to Image2 at `point`, with `held` the buttons
    // down after it, as a drag's steps arrive.
    void swatchMouse(QEvent::Type type, QPoint point, Qt::MouseButtons held,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     Qt::MouseButton button = Qt::LeftButton);

    // What the window shows for `bytes`: the sheet view and both swatch panels.
    bool shows(const Bytes& bytes) const;
    // Right-clicks a swatch panel at `point` and picks the action with the text `pick`.
    void contextMenu(const char* name, QPoint point, const QString& pick);
    // The tooltip shown at `point` of `widget`; empty where there is none.
    QString toolTipAt(QWidget* widget, QPoint point);
    // `tip` as one sentence: the line breaks that wrap every tooltip at sixty characters undone.
    static QString sentence(QString tip);
    // Drags the file at `path` onto the window and drops it.
    void drop(const QString& path);

    std::string m_path = m_folder.file("hero.bmp");
    std::optional<QColor> m_nextColour;
    std::vector<QColor> m_initialColours;
    QStringList m_colourAsked;
    // The colours the colour dialog goes through before it answers, and what the test looks at
    // after each one.
    std::vector<QColor> m_shownColours;
    std::function<void()> m_whileShown;
    std::optional<QString> m_nextFile;
    // The kind chosen in the palette file dialog beside the file, and the import's first colour.
    std::optional<sheet::PaletteFormat> m_nextFileFormat;
    int m_nextFirstColour = 0;
    QStringList m_fileAsked;
    QString m_pick;
    QStringList m_menus;
};

}  // namespace fixture
