#include "tests/feature_fixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>
#include <QUrl>

#include "ui/swatches/colour_edit.h"
#include "ui/swatches/swatch_menu.h"
#include "ui/swatches/swatch_panel.h"

namespace fixture {

std::uint8_t pixelAt(const Bytes& bytes, int x, int y) {
    return bytes[pixelOffset(487 - y, x)];
}

QPoint cellCentre(int i) {
    return {12 * (i % 8) + 6, 12 * (i / 8) + 6};
}

bool eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 250 && !done(); ++i) {
        QTest::qWait(20);
    }
    return done();
}

Bytes otherSheet() {
    Bytes bytes = makeUniformSheet(0x35);
    for (int e = 0; e < 256; ++e) {
        bytes[entryAt(e)] = static_cast<std::uint8_t>(255 - e);
        bytes[entryAt(e) + 1] = static_cast<std::uint8_t>(e * 3);
        bytes[entryAt(e) + 2] = 0x40;
    }
    return bytes;
}

FeatureTest::FeatureTest() {
    feature<ui::ColourEdit>().setColourChooser([this](QWidget*, const QColor& initial,
                                                      const QString& title,
                                                      const ui::ColourEdit::ColourShown& shown) {
        m_colourAsked << title;
        m_initialColours.push_back(initial);
        for (const QColor& colour : m_shownColours) {
            shown(colour);
            if (m_whileShown) {
                m_whileShown();
            }
        }
        return m_nextColour;
    });
    feature<ui::SwatchMenu>().setPaletteFileChooser(
        [this](QWidget*, const QString& title, const QString&, bool forWriting) {
            m_fileAsked << title + (forWriting ? " (write)" : " (read)");
            std::optional<ui::PaletteFileChoice> choice;
            if (m_nextFile) {
                choice = ui::PaletteFileChoice{*m_nextFile, m_nextFileFormat, m_nextFirstColour};
            }
            return choice;
        });
    feature<ui::SwatchMenu>().setMenuRunner([this](QMenu& menu, const QPoint&) -> QAction* {
        QStringList texts;
        QAction* picked = nullptr;
        for (QAction* action : menu.actions()) {
            texts << action->text();
            if (action->text() == m_pick) {
                picked = action;
            }
        }
        m_menus << texts.join(" | ");
        return picked;
    });
    m_form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
}

ui::SwatchPanel* FeatureTest::panel(const char* name) const {
    return control<ui::SwatchPanel>(name);
}

QLabel* FeatureTest::sheetView() const {
    return control<QLabel>("Image1");
}

void FeatureTest::keys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(m_form.get(), key, modifiers);
}

void FeatureTest::swatchMouse(QEvent::Type type, QPoint point, Qt::MouseButtons held,
                              Qt::KeyboardModifiers modifiers, Qt::MouseButton button) {
    QWidget* target = panel("Image2");
    QMouseEvent event(type, QPointF(point), target->mapToGlobal(QPointF(point)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

bool FeatureTest::shows(const Bytes& bytes) const {
    if (grabbed(sheetView()) != expectedPicture(bytes)) {
        return false;
    }
    for (int i = 0; i < 128; ++i) {
        const QPoint at = cellCentre(i);
        if (panel("Image2")->surface().pixel(at) != entryColour(bytes, i) ||
            panel("Image3")->surface().pixel(at) != entryColour(bytes, 128 + i)) {
            return false;
        }
    }
    return true;
}

void FeatureTest::contextMenu(const char* name, QPoint point, const QString& pick) {
    m_pick = pick;
    QWidget* target = panel(name);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, target->mapToGlobal(point));
    QApplication::sendEvent(target, &event);
}

QString FeatureTest::toolTipAt(QWidget* widget, QPoint point) {
    QHelpEvent event(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &event);
    // Where there is nothing to name the event is left for the widget's parent.
    return event.isAccepted() && QToolTip::isVisible() ? sentence(QToolTip::text()) : QString();
}

QString FeatureTest::sentence(QString tip) {
    return tip.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void FeatureTest::drop(const QString& path) {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(300, 400);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the window does not take the drag";
    if (enter.isAccepted()) {
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &dropped);
        EXPECT_TRUE(dropped.isAccepted());
        QCoreApplication::processEvents();
    }
    delete data;
}

}  // namespace fixture
