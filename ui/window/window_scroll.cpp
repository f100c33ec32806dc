#include "ui/window/window_scroll.h"

#include <QFrame>
#include <QObjectList>
#include <QScrollArea>
#include <QSize>
#include <QWidget>
#include <vector>

#include "ui/editor/window_placement.h"

namespace ui {

namespace {

const char* const kScrollName = "windowScroll";
const char* const kContentName = "windowContent";

// Moves every control of `window` into `content`, at the same place, keeping the hidden ones
// hidden.
void moveControls(QWidget& window, QWidget& content, const QWidget& area) {
    std::vector<QWidget*> controls;
    for (QObject* child : window.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && widget != &area && !widget->isWindow()) {
            controls.push_back(widget);
        }
    }
    for (QWidget* control : controls) {
        const bool hidden =
            control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide);
        const QRect place = control->geometry();
        control->setParent(&content);
        control->setGeometry(place);
        // A control the window had not hidden shows with the content.
        control->setVisible(!hidden);
    }
}

}  // namespace

QScrollArea* scrollWhenLarger(QWidget& window, QScrollArea* scrolled, const QRect& frame,
                              const QRect& screen) {
    QScrollArea* area = scrolled;
    const QSize designed = area != nullptr ? area->widget()->size() : window.size();
    const QSize frameMargins = frame.size() - designed;
    if (area == nullptr && frame.width() <= screen.width() && frame.height() <= screen.height()) {
        return nullptr;
    }
    if (area == nullptr) {
        area = new QScrollArea(&window);
        area->setObjectName(QString::fromLatin1(kScrollName));
        area->setFrameShape(QFrame::NoFrame);
        // The scroll area takes no place in the window's tab order; tabbing to a control out of
        // sight scrolls it into view.
        area->setFocusPolicy(Qt::NoFocus);
        auto* content = new QWidget;
        content->setObjectName(QString::fromLatin1(kContentName));
        content->setFixedSize(designed);
        area->setWidget(content);
        moveControls(window, *content, *area);
        // Made on a window already shown, the scroll area is shown with it.
        area->show();
    }
    const QSize fitted = designed.boundedTo(screen.size() - frameMargins);
    window.setFixedSize(fitted);
    area->setGeometry(0, 0, fitted.width(), fitted.height());
    window.move(placeOnScreen(QRect(frame.topLeft(), fitted + frameMargins), screen));
    return area;
}

}  // namespace ui
