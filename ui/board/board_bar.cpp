/*
 * Sets up the bar as a frameless scroll area around one row layout that scrolls only sideways;
 * both size hints take their height from barHeight, so the bar keeps one height whether or not its
 * scroll bar shows.
 */
#include "ui/board/board_bar.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

namespace ui {

namespace {

// The narrowest the bar gets, in logical pixels: the first controls stay in sight.
constexpr int kNarrowestBar = 200;

}  // namespace

BoardBar::BoardBar(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("boardBar"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("boardBarRow"));
    m_row = new QHBoxLayout(content);
    m_row->setContentsMargins(0, 0, 0, 0);
    setWidget(content);
}

int BoardBar::barHeight() const {
    // The scroll bar's extent is counted even while no scroll bar shows, so the height does not
    // change when one appears.
    return widget()->sizeHint().height() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

QSize BoardBar::sizeHint() const {
    return {widget()->sizeHint().width(), barHeight()};
}

QSize BoardBar::minimumSizeHint() const {
    return {kNarrowestBar, barHeight()};
}

}  // namespace ui
