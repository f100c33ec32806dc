#include "ui/window/button_preview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include "ui/document/sheet_preview.h"

namespace ui {

ButtonPreview::ButtonPreview(EditorContext& context, std::vector<Entry> entries)
    : QObject(&context.window),
      m_preview(context.preview),
      m_entries(std::move(entries)),
      m_delay(new QTimer(this)) {
    m_delay->setSingleShot(true);
    connect(m_delay, &QTimer::timeout, this, [this] {
        if (m_waiting != nullptr) {
            showFor(m_waiting);
        }
    });
    // A preview that ends by Esc or by a reload is no longer this button's.
    connect(&m_preview, &SheetPreview::ended, this, [this] { m_shown = nullptr; });
    for (const Entry& entry : m_entries) {
        entry.button->installEventFilter(this);
    }
}

int ButtonPreview::hoverDelay() {
    return QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
}

const ButtonPreview::Entry* ButtonPreview::entryFor(const QObject* button) const {
    for (const Entry& entry : m_entries) {
        if (entry.button == button) {
            return &entry;
        }
    }
    return nullptr;
}

void ButtonPreview::showFor(QAbstractButton* button) {
    m_waiting = nullptr;
    const Entry* entry = entryFor(button);
    if (entry == nullptr || !button->isEnabled()) {
        return;
    }
    if (m_preview.show(entry->edit())) {
        m_shown = button;
    }
}

void ButtonPreview::stop() {
    m_delay->stop();
    m_waiting = nullptr;
    if (m_shown != nullptr) {
        m_shown = nullptr;
        m_preview.end();
    }
}

bool ButtonPreview::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || entryFor(button) == nullptr) {
        return false;
    }
    switch (event->type()) {
        case QEvent::Enter:
            m_waiting = button;
            m_delay->start(hoverDelay());
            break;
        case QEvent::Leave:
            // A button that keeps the keyboard focus keeps showing its preview.
            if (!button->hasFocus() || m_shown != button) {
                stop();
            }
            break;
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason) {
                showFor(button);
            }
            break;
        }
        case QEvent::FocusOut:
            stop();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            // The click writes the edit and reloads; the preview must not outlive it.
            stop();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace ui
