#include "ui/swatches/usage_highlight.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVector>
#include <QWidget>

#include "sheet/sheet_layout.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_preview.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/swatch_panels.h"

namespace ui {

namespace {

// The dimmed pixels keep a quarter of each channel.
constexpr int kDimShift = 2;

QRgb dimmed(QRgb colour) {
    return qRgb(qRed(colour) >> kDimShift, qGreen(colour) >> kDimShift, qBlue(colour) >> kDimShift);
}

}  // namespace

UsageHighlight::UsageHighlight(EditorContext& context)
    : QObject(&context.window), m_context(context) {
    m_context.swatches.installEventFilter(this);
    // Esc, a reload or any other end of the shown preview ends the highlight.
    connect(&m_context.preview, &SheetPreview::ended, this, &UsageHighlight::ended);
    // An edit's preview shown meanwhile (a button given the focus) replaces the highlight; its
    // end is that preview's own.
    connect(&m_context.preview, &SheetPreview::editShown, this, &UsageHighlight::ended);
}

QImage UsageHighlight::highlightPicture(const QImage& picture, int entry, bool wholePalette) {
    QVector<QRgb> colours = picture.colorTable();
    const int palette = entry / sheet::kColoursPerPalette;
    for (int e = 0; e < colours.size(); ++e) {
        const bool kept = wholePalette ? e / sheet::kColoursPerPalette == palette : e == entry;
        if (!kept) {
            colours[e] = dimmed(colours[e]);
        }
    }
    QImage highlighted = picture;
    highlighted.setColorTable(colours);
    return highlighted;
}

bool UsageHighlight::highlight(int entry, bool wholePalette) {
    if ((m_context.preview.active() && !m_entry) || !m_context.document.hasColourTable()) {
        return false;
    }
    if (!m_entry) {
        // Shift pressed or let go on the swatch changes the highlight without a move.
        qApp->installEventFilter(this);
    }
    m_entry = entry;
    m_wholePalette = wholePalette;
    m_context.preview.showView(highlightPicture(m_context.document.picture(), entry, wholePalette));
    return true;
}

void UsageHighlight::end() {
    if (m_entry) {
        m_context.preview.end();
    }
}

void UsageHighlight::ended() {
    if (m_entry) {
        qApp->removeEventFilter(this);
        m_entry.reset();
        m_wholePalette = false;
    }
}

void UsageHighlight::panelEvent(const SwatchPanel& panel, QEvent* event) {
    switch (event->type()) {
        case QEvent::ToolTip: {
            const auto entry = panel.entryAt(static_cast<QHelpEvent*>(event)->pos());
            // A held button is a drag, whose own preview goes first.
            if (entry && QGuiApplication::mouseButtons() == Qt::NoButton) {
                highlight(*entry, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
            } else {
                end();
            }
            break;
        }
        case QEvent::MouseMove: {
            const auto entry =
                panel.entryAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (entry != m_entry) {
                end();
            }
            break;
        }
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            end();
            break;
        default:
            break;
    }
}

bool UsageHighlight::eventFilter(QObject* watched, QEvent* event) {
    if (m_entry && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) {
        const bool held = event->type() == QEvent::KeyPress;
        if (held != m_wholePalette) {
            highlight(*m_entry, held);
        }
    } else if (m_context.swatches.panelOf(watched) != nullptr) {
        // A panel being destroyed is a plain QWidget by the time its last events arrive, and no
        // longer one to highlight from.
        if (auto* panel = qobject_cast<SwatchPanel*>(watched)) {
            panelEvent(*panel, event);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
