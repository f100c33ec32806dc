/*
 * Sets up each window test with a live editor window and replaces every dialog, question, menu and
 * message box the window would show with a stub. Each stub records what it was asked and answers
 * from a field the test sets beforehand, such as the next file to load, the next answer or the
 * menu entry to trigger. The free functions turn menus, colour tables, grabbed widgets and the
 * focus chain into plain values that tests can compare.
 */
#include "tests/window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <stdexcept>

#include "ui/document/outside_change_reload.h"
#include "ui/window/window_menu.h"

namespace fixture {

// The current folder is saved before anything loads, because loading changes it.
WindowTest::WindowTest() : m_savedFolder(QDir::currentPath()) {
    // Every window starts from empty settings, whatever the test before it left.
    QSettings().clear();
    m_form = std::make_unique<ui::TForm1>(m_state);
    // Every load picks whatever m_nextChoice holds, and it stays set for later loads until a test
    // changes it.
    m_form->setPictureChooser([this](QWidget*, const QString& startFolder) {
        m_startFolders << startFolder;
        return m_nextChoice;
    });
    m_form->setErrorReporter([this](const QString& message) { m_messages << message; });
    m_form->setNotifier([this](const QString& message) { m_notices << message; });
    feature<ui::ForeignSheet>().setQuestion(
        [this](const QString& question, const ui::ForeignSheet::Offer& offer) {
            m_questions << question;
            m_offers.push_back(offer);
            return m_nextAnswer;
        });
    feature<ui::ForeignSheet>().setSheetChooser([this] { return m_nextLike; });
    // The menu is never run. Its description is recorded before the pick is triggered, so each
    // recorded menu shows the state from before that command ran. When no entry has the text
    // m_windowPick, nothing is triggered.
    feature<ui::WindowMenu>().setMenuRunner([this](QMenu& menu, const QPoint&) {
        m_windowMenus << describeMenu(menu);
        if (QAction* picked = menuEntry(menu, m_windowPick)) {
            picked->trigger();
        }
    });
    // The box is never shown. The button list is cleared first, so it holds only the last box's
    // buttons.
    feature<ui::WindowMenu>().setBoxRunner([this](QMessageBox& box) {
        m_boxes << box.windowTitle() + ": " + box.text();
        m_boxButtons.clear();
        for (QAbstractButton* button : box.buttons()) {
            m_boxButtons << button->text();
        }
    });
    feature<ui::WindowMenu>().setManualOpener([this](const QUrl& manual) {
        m_openedManuals << manual;
        // Reports to the window that the manual opened.
        return true;
    });
    feature<ui::OutsideChangeReload>().setOrderQuestion([this](const QString& question) {
        m_questions << question;
        return m_nextOrderAnswer;
    });
    feature<ui::OutsideChangeReload>().setReturnQuestion([this](const QString& question) {
        m_questions << question;
        return m_nextReturnAnswer;
    });
    m_form->show();
}

WindowTest::~WindowTest() {
    // The window is destroyed before the folder is restored, so restoring the folder is the last
    // step.
    m_form.reset();
    // Loading moves the current folder to the loaded file's folder.
    QDir::setCurrent(m_savedFolder);
}

std::string WindowTest::loadSheet(const Bytes& bytes, const std::string& name) {
    const std::string path = m_folder.write(name, bytes);
    loadFile(path);
    return path;
}

void WindowTest::loadFile(const std::string& path) {
    m_nextChoice = QString::fromStdString(path);
    click("Load");
}

void WindowTest::click(const char* name) {
    auto* button = control<QAbstractButton>(name);
    // A missing button throws, which fails the calling test instead of crashing on a null pointer.
    if (button == nullptr) {
        throw std::logic_error(std::string("no button ") + name);
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// An enabled entry with no key gives just its text. A disabled "Undo" with Ctrl+Z gives "Undo
// [Ctrl+Z] (disabled)".
QString describeMenu(const QMenu& menu, const QString& indent) {
    QStringList lines;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines << indent + "--";
            continue;
        }
        QString line = indent + action->text();
        if (!action->shortcut().isEmpty()) {
            line += " [" + action->shortcut().toString() + "]";
        }
        if (!action->isEnabled()) {
            line += " (disabled)";
        }
        lines << line;
        // A submenu with no entries is listed only by its own line. The nested result is one
        // already joined string, so the final join still gives one entry per line.
        if (action->menu() != nullptr && !action->menu()->actions().isEmpty()) {
            lines << describeMenu(*action->menu(), indent + "  ");
        }
    }
    return lines.join("\n");
}

// Searches depth first in menu order and returns the first match. An entry that opens a submenu is
// checked before the entries inside it.
QAction* menuEntry(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator() && action->text() == text) {
            return action;
        }
        if (action->menu() != nullptr) {
            if (QAction* inner = menuEntry(*action->menu(), text)) {
                return inner;
            }
        }
    }
    return nullptr;
}

QRgb entryColour(const Bytes& bytes, int entry) {
    const std::size_t at = entryAt(entry);
    // The table stores blue, green and red at offsets 0, 1 and 2, so the bytes are read in reverse
    // for qRgb.
    return qRgb(bytes[at + 2], bytes[at + 1], bytes[at]);
}

QImage expectedPicture(const Bytes& bytes) {
    QImage picture(256, 488, QImage::Format_RGB32);
    for (int y = 0; y < 488; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Rows are stored bottom up, so picture row 0 reads stored row 487. Each byte is a
            // table entry index from 0 to 255.
            const std::uint8_t pixel = bytes[pixelOffset(487 - y, x)];
            picture.setPixel(x, y, entryColour(bytes, pixel));
        }
    }
    return picture;
}

QImage grabbed(QWidget* widget) {
    // Converted so that it compares with expectedPicture's format.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

const std::vector<std::string>& designedTabOrder() {
    // Built once on first use. The returned reference stays valid for the whole run.
    static const std::vector<std::string> order = {"standard", "Custom",   "Load",     "Panel1",
                                                   "palette1", "palette2", "palette3", "palette4",
                                                   "palette5", "palette6", "palette7", "palette8",
                                                   "Button8",  "Button9",  "Button10", "CheckBox1"};
    return order;
}

std::vector<std::string> focusChainOrder(const QWidget& window) {
    const std::vector<std::string>& designed = designedTabOrder();
    std::vector<std::string> seen;
    // If the first control is missing, the result is empty.
    QWidget* widget = window.findChild<QWidget*>(QString::fromStdString(designed.front()));
    // A chain that loops without meeting every control repeats names until either the size limit
    // or the 64-step limit ends it.
    for (int step = 0; widget != nullptr && step < 64 && seen.size() < designed.size(); ++step) {
        const std::string name = widget->objectName().toStdString();
        if (std::find(designed.begin(), designed.end(), name) != designed.end()) {
            seen.push_back(name);
        }
        widget = widget->nextInFocusChain();
    }
    return seen;
}

}  // namespace fixture
