/*
 * Ties the window to an EditorSettings store it owns. The constructor sets the check box from the
 * settings and writes each toggle back, adds the sheet path to the recent sheets on each load, and
 * moves the window to its remembered place. It then watches the window so that its place is saved
 * and synced when it closes.
 */
#include "ui/window/remembered_state.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ui/document/loaded_sheet.h"
#include "ui/editor/editor_settings.h"
#include "ui/editor/sheet_access.h"
#include "ui/editor/window_placement.h"

namespace ui {

RememberedState::RememberedState(EditorContext& context)
    : RememberedState(context, std::make_unique<EditorSettings>()) {}

RememberedState::RememberedState(EditorContext& context, std::unique_ptr<EditorSettings> settings)
    : QObject(&context.window), m_context(context), m_settings(std::move(settings)) {
    QWidget& window = m_context.window;
    QCheckBox* box = m_context.controls.oldPortraitBox;
    // Set before the toggled connection exists, so restoring the stored value is not written
    // straight back.
    box->setChecked(m_settings->oldPortraitLayout());
    connect(box, &QCheckBox::toggled, this,
            [this](bool ticked) { m_settings->setOldPortraitLayout(ticked); });
    connect(&m_context.document, &LoadedSheet::loaded, this, [this] {
        m_settings->addRecentSheet(fromNativePath(m_context.state.SheetPath));
        emit recentSheetsChanged();
    });
    restorePlace();
    window.installEventFilter(this);
}

RememberedState::~RememberedState() = default;

QStringList RememberedState::recentSheets() const {
    return m_settings->recentSheets();
}

void RememberedState::restorePlace() {
    const std::optional<QPoint> place = m_settings->windowPlace();
    if (!place) {
        return;
    }
    // Only where the whole frame is seen on one screen: a screen since unplugged or made smaller
    // leaves the window at its designed place.
    QWidget& window = m_context.window;
    // The remembered corner with the window's present frame size; placeOnScreen giving back that
    // same corner is taken to mean the frame already lies inside that screen's free area.
    const QRect frame(*place, window.frameGeometry().size());
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect free = screen->availableGeometry();
        if (placeOnScreen(frame, free) == frame.topLeft()) {
            window.move(frame.topLeft());
            return;
        }
    }
}

bool RememberedState::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_context.window && event->type() == QEvent::Close) {
        // Taken when the window gets its close event, and synced at once.
        m_settings->setWindowPlace(m_context.window.frameGeometry().topLeft());
        m_settings->sync();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
