// What the board's view shows: the zoom about a point of it, the kinds of tiles shown and which
// comes first, a dragged region.
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <vector>

#include "ui/board/board_menu.h"
#include "ui/board/board_zoom.h"
#include "ui/board/variant_board.h"
#include "ui/board/variant_kinds.h"
#include "ui/document/picture_zoom.h"

namespace ui {

void VariantBoard::zoomAbout(int zoom, QPoint viewportPoint) {
    if (pictureZoomOf(zoom) == m_zoom) {
        return;
    }
    const ZoomAnchor anchor(*m_scroll, viewportPoint);
    setZoom(zoom);
    anchor.restore();
}

void VariantBoard::zoomAboutMiddle(int zoom) {
    zoomAbout(zoom, m_scroll->viewport()->rect().center());
}

bool VariantBoard::kindShown(sheet::VariantKind kind) const {
    switch (m_kindsShown) {
        case KindsShown::SpritesOnly:
            return kind == sheet::VariantKind::Sprite;
        case KindsShown::PortraitsOnly:
            return kind == sheet::VariantKind::Portrait;
        case KindsShown::Both:
            break;
    }
    return true;
}

void VariantBoard::setKindsShown(KindsShown shown) {
    m_kindsShown = shown;
    const auto index = static_cast<std::size_t>(shown);
    if (index < m_kindActions.size() && m_kindActions[index] != nullptr) {
        m_kindActions[index]->setChecked(true);
    }
    showKinds();
}

void VariantBoard::showKinds() {
    const bool isSheet = !m_message->isVisibleTo(m_canvas);
    for (const sheet::VariantKind kind : kKindsShown) {
        m_headings[kindIndex(kind)]->setVisible(isSheet && kindShown(kind));
        m_grids[kindIndex(kind)]->setVisible(kindShown(kind));
    }
    // The note on a new-layout sheet's portraits goes with the portraits.
    m_portraitNote->setVisible(isSheet && kindShown(sheet::VariantKind::Portrait) &&
                               !m_portraitNote->text().isEmpty());
}

void VariantBoard::putFirst(sheet::VariantKind kind) {
    auto* layout = static_cast<QVBoxLayout*>(m_canvas->layout());
    const sheet::VariantKind second = kind == sheet::VariantKind::Sprite
                                          ? sheet::VariantKind::Portrait
                                          : sheet::VariantKind::Sprite;
    int at = layout->indexOf(m_message) + 1;
    for (const sheet::VariantKind each : {kind, second}) {
        std::vector<QWidget*> widgets{m_headings[kindIndex(each)]};
        if (each == sheet::VariantKind::Portrait) {
            widgets.push_back(m_portraitNote);
        }
        widgets.push_back(m_grids[kindIndex(each)]);
        for (QWidget* widget : widgets) {
            layout->removeWidget(widget);
            layout->insertWidget(at++, widget);
        }
    }
}

void VariantBoard::regionDragged(sheet::VariantKind kind, const QRect& region) {
    setRegion(kind, region);
    // The kind dragged on first, from the top of the view.
    putFirst(kind);
    m_scroll->verticalScrollBar()->setValue(0);
}

void VariantBoard::createKindEntries() {
    auto* group = new QActionGroup(this);
    const std::array<QString, kKindsShownCount> texts = {tr("Costumes and portraits"),
                                                         tr("Costumes only"), tr("Portraits only")};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        auto* action = new QAction(texts[i], group);
        action->setCheckable(true);
        action->setChecked(static_cast<KindsShown>(i) == m_kindsShown);
        connect(action, &QAction::triggered, this,
                [this, i] { setKindsShown(static_cast<KindsShown>(i)); });
        m_kindActions[i] = action;
        m_menu->addEntry(*action);
    }
}

}  // namespace ui
