// The window on a screen smaller than its designed size: it fits the free area, its top-left
// corner on it, and scrolls so that every control can be reached. Run at display scales 1 and 2:
// the offscreen screen (800 x 600 device pixels) holds the window at 1, and not at 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <ostream>
#include <string>
#include <vector>

#include "tests/window_fixture.h"
#include "ui/window/window_scroll.h"

namespace {

using fixture::WindowTest;

// The window's designed client size, and what a standard frame adds to it.
const QSize kDesignedClient(601, 529);
const QSize kFrameMargins(8, 27);

// Every control of the window: its widgets that are no window, the scroll area's parts aside.
std::vector<QWidget*> controlsOf(QWidget& parent) {
    std::vector<QWidget*> controls;
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && !widget->isWindow()) {
            controls.push_back(widget);
        }
    }
    return controls;
}

// Checks that the scrolled window shows the content's two far corners at the scroll bars' ends,
// and that each control, scrolled into view, is what the window has under its centre.
void expectEveryControlReachable(QWidget& window, QScrollArea& area) {
    QWidget* content = area.widget();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->size(), kDesignedClient);
    QWidget* viewport = area.viewport();
    area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->minimum());
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->minimum());
    EXPECT_EQ(content->mapTo(viewport, QPoint(0, 0)), QPoint(0, 0));
    area.horizontalScrollBar()->setValue(area.horizontalScrollBar()->maximum());
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    const QPoint farCorner(kDesignedClient.width() - 1, kDesignedClient.height() - 1);
    EXPECT_EQ(content->mapTo(viewport, farCorner),
              QPoint(viewport->width() - 1, viewport->height() - 1));

    const std::vector<QWidget*> controls = controlsOf(*content);
    // The load button, the sheet panel, two captions, two swatch panels, nine edit buttons, four
    // command buttons and the check box, with nothing left behind on the window itself.
    EXPECT_GE(controls.size(), std::size_t{20});
    EXPECT_EQ(controlsOf(window), std::vector<QWidget*>{&area});
    for (QWidget* control : controls) {
        area.ensureWidgetVisible(control, 0, 0);
        const QPoint centre = control->mapTo(&window, control->rect().center());
        const QWidget* under = window.childAt(centre);
        EXPECT_TRUE(under == control || control->isAncestorOf(under))
            << control->objectName().toStdString() << " is out of reach, under "
            << (under != nullptr ? under->objectName().toStdString() : std::string("nothing"));
    }
}

using WindowScroll = WindowTest;

TEST_F(WindowScroll, FitsTheTestScreenAndScrollsOnlyWhenItIsTooSmall) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect free = screen->availableGeometry();
    auto* area = m_form->findChild<QScrollArea*>();
    const QSize designedFrame = kDesignedClient + kFrameMargins;
    if (designedFrame.width() <= free.width() && designedFrame.height() <= free.height()) {
        // A screen that holds the window changes nothing: no scroll area, the designed size.
        EXPECT_EQ(area, nullptr);
        EXPECT_EQ(m_form->size(), kDesignedClient);
        EXPECT_EQ(control<QWidget>("Load")->parentWidget(), m_form.get());
        return;
    }
    ASSERT_NE(area, nullptr) << "a window larger than the screen must scroll";
    EXPECT_TRUE(free.contains(QRect(m_form->pos(), m_form->size() + kFrameMargins)))
        << "the window and its frame must fit the free area";
    EXPECT_TRUE(free.contains(m_form->pos()));
    expectEveryControlReachable(*m_form, *area);
}

TEST_F(WindowScroll, TabKeepsTheDesignedOrderAndBringsTheFocusedControlIntoView) {
    auto* area = m_form->findChild<QScrollArea*>();
    if (area == nullptr) {
        GTEST_SKIP() << "the test screen holds the window; run at display scale 2";
    }
    EXPECT_EQ(fixture::focusChainOrder(*m_form), fixture::designedTabOrder());

    // From the top-left, Tab from "Null palette" reaches the check box at the bottom.
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    area->horizontalScrollBar()->setValue(0);
    area->verticalScrollBar()->setValue(0);
    auto* nullPalette = control<QWidget>("Button10");
    nullPalette->setFocus(Qt::TabFocusReason);
    QTest::keyClick(nullPalette, Qt::Key_Tab);
    auto* box = control<QWidget>("CheckBox1");
    ASSERT_EQ(QApplication::focusWidget(), box);
    const QPoint centre = box->mapTo(m_form.get(), box->rect().center());
    EXPECT_EQ(m_form->childAt(centre), box) << "the focused check box must be scrolled into view";
}

struct FreeArea {
    const char* what;
    QRect screen;
    friend void PrintTo(const FreeArea& c, std::ostream* os) { *os << c.what; }
};

class WindowScrollOnSmallScreen : public WindowTest,
                                  public testing::WithParamInterface<FreeArea> {};

TEST_P(WindowScrollOnSmallScreen, FitsTheFreeAreaWithItsCornerOnItAndReachesEveryControl) {
    const QRect free = GetParam().screen;
    const QRect designed(m_form->pos(), kDesignedClient + kFrameMargins);
    // The window may already scroll, on a test screen smaller than it.
    QScrollArea* area =
        ui::scrollWhenLarger(*m_form, m_form->findChild<QScrollArea*>(), designed, free);
    ASSERT_NE(area, nullptr);
    const QSize expected = kDesignedClient.boundedTo(free.size() - kFrameMargins);
    EXPECT_EQ(m_form->size(), expected);
    EXPECT_TRUE(free.contains(QRect(m_form->pos(), m_form->size() + kFrameMargins)));
    EXPECT_TRUE(free.contains(m_form->pos()));
    expectEveryControlReachable(*m_form, *area);

    // Fitted again to a larger free area, it grows back, up to its designed size, and no more.
    const QRect large(free.topLeft(), QSize(2000, 2000));
    EXPECT_EQ(ui::scrollWhenLarger(*m_form, area, designed, large), area);
    EXPECT_EQ(m_form->size(), kDesignedClient);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowScrollOnSmallScreen,
    testing::Values(FreeArea{"narrow", {0, 0, 500, 700}}, FreeArea{"short", {0, 0, 900, 400}},
                    FreeArea{"both", {0, 0, 400, 300}},
                    // A panel on the left and top edges: the corner goes to the free area's.
                    FreeArea{"offset_panel", {120, 40, 480, 360}},
                    FreeArea{"left_screen", {-800, 0, 800, 450}}),
    [](const testing::TestParamInfo<FreeArea>& param) { return std::string(param.param.what); });

TEST_F(WindowScroll, AWindowThatFitsIsLeftAsDesigned) {
    if (m_form->findChild<QScrollArea*>() != nullptr) {
        GTEST_SKIP() << "the test screen is smaller than the window; run at display scale 1";
    }
    const QRect designed(m_form->pos(), kDesignedClient + kFrameMargins);
    // Exactly the frame's size: still fits.
    EXPECT_EQ(ui::scrollWhenLarger(*m_form, nullptr, designed, designed), nullptr);
    EXPECT_EQ(m_form->size(), kDesignedClient);
    EXPECT_EQ(m_form->pos(), designed.topLeft());
    EXPECT_EQ(m_form->findChild<QScrollArea*>(), nullptr);
}

}  // namespace
