#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sheet/working_state.h"
#include "tests/sheet_fixture.h"
#include "ui/document/foreign_sheet.h"
#include "ui/document/outside_change_reload.h"
#include "ui/window/tform1.h"

class QAction;
class QMenu;

// A live editor window over a fresh working state, with the file chooser and the error report
// replaced: tests say which file the next load picks and read the messages instead of boxes.
namespace fixture {

// The feature of type T among the children of `window`; throws when there is none, which fails
// the test that asked.
template <typename T>
T& featureOf(const QObject& window) {
    T* found = window.findChild<T*>();
    if (found == nullptr) {
        throw std::logic_error("the window has no such feature");
    }
    return *found;
}

class WindowTest : public testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    // Writes `bytes` to `name` in the temporary folder and loads it through the Load button.
    std::string loadSheet(const Bytes& bytes, const std::string& name = "sheet.bmp");
    // Loads the file at `path` through the Load button.
    void loadFile(const std::string& path);
    // Clicks the push button or check box with this object name.
    void click(const char* name);

    // The window's feature of type T.
    template <typename T>
    T& feature() const {
        return featureOf<T>(*m_form);
    }

    template <typename T>
    T* control(const char* name) const {
        return m_form->findChild<T*>(QString::fromLatin1(name));
    }

    TempFolder m_folder;
    sheet::WorkingState m_state;
    std::unique_ptr<ui::TForm1> m_form;
    // What the next load picks; nothing means the user cancels.
    std::optional<QString> m_nextChoice;
    // The folder that each load's chooser was asked to start in.
    QStringList m_startFolders;
    // Every reported failure, in order, and every notice.
    QStringList m_messages;
    QStringList m_notices;
    // The answer to the question a file of another program asks at its load, each question
    // asked, and the sheet picked to match a truecolour file's colours to.
    ui::ForeignSheet::Answer m_nextAnswer = ui::ForeignSheet::Answer::OpenAsItIs;
    QStringList m_questions;
    std::vector<ui::ForeignSheet::Offer> m_offers;
    std::optional<QString> m_nextLike;
    // Each time the window's menu opened, its entries as describeMenu() gives them; the entry
    // with the text m_windowPick, in it or a submenu, is triggered. Each message box of the
    // menu's commands, as "title: text", and the buttons of the last one.
    QStringList m_windowMenus;
    QString m_windowPick;
    QStringList m_boxes;
    QStringList m_boxButtons;
    // Every manual the window asked the desktop to open.
    QList<QUrl> m_openedManuals;
    // The answer when another program saved the sheet with its colours in another order.
    ui::OutsideChangeReload::OrderAnswer m_nextOrderAnswer =
        ui::OutsideChangeReload::OrderAnswer::KeepTheirs;
    // The answer when a file came back where the sheet deleted or moved while open was: load it
    // or not.
    bool m_nextReturnAnswer = false;

private:
    QString m_savedFolder;
};

// A menu's entries one a line, each as its text, its key in brackets and "(disabled)" when it
// is; a separator as "--", a submenu's entries under it indented by two spaces.
QString describeMenu(const QMenu& menu, const QString& indent = {});
// The entry of `menu` or of a submenu with the text `text`, or nullptr.
QAction* menuEntry(const QMenu& menu, const QString& text);

// The picture a Sheet's bytes describe, computed from the layout: picture row y is stored row
// 487 - y, each pixel byte names a colour-table entry (blue, green, red, reserved).
QImage expectedPicture(const Bytes& bytes);

// The colour a swatch shows for colour-table entry `entry` of `bytes`.
QRgb entryColour(const Bytes& bytes, int entry);

// The widget as drawn, as a 32-bit RGB image.
QImage grabbed(QWidget* widget);

// The window's designed tab order: the object names of its controls that take the focus, first
// to last.
const std::vector<std::string>& designedTabOrder();
// The controls of designedTabOrder() in the order that `window`'s focus chain meets them, from
// the first of them on, until it has met them all or taken 64 steps.
std::vector<std::string> focusChainOrder(const QWidget& window);

}  // namespace fixture
