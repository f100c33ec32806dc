#include "ui/colour_edit.h"

#include <QColorDialog>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "sheet/edit_cycle.h"
#include "sheet/palette_edits.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_layout.h"
#include "ui/entry_name.h"
#include "ui/swatch_panel.h"

namespace ui {

namespace {

std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial, const QString& title) {
    const QColor colour = QColorDialog::getColor(initial, parent, title);
    if (!colour.isValid()) {
        return std::nullopt;
    }
    return colour;
}

}  // namespace

ColourEdit::ColourEdit(QWidget& window, sheet::WorkingState& state, SwatchPanel& spriteSwatches,
                       SwatchPanel& portraitSwatches, HandlerRunner run,
                       std::function<void()> refresh)
    : QObject(&window),
      m_window(window),
      m_state(state),
      m_run(std::move(run)),
      m_refresh(std::move(refresh)),
      m_chooser(chooseColour) {
    watchDoubleClicks(spriteSwatches);
    watchDoubleClicks(portraitSwatches);
}

void ColourEdit::setColourChooser(ColourChooser chooser) {
    m_chooser = std::move(chooser);
}

void ColourEdit::watchDoubleClicks(SwatchPanel& panel) {
    connect(&panel, &SwatchPanel::mouseDoubleClicked, this,
            [this, &panel](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point) {
                const auto entry = panel.entryAt(point);
                if (button != Qt::LeftButton || !entry || m_state.SheetPath.empty()) {
                    return;
                }
                m_run([this, entry] { editColour(*entry); });
            });
}

void ColourEdit::editColour(int entry) {
    const std::vector<std::uint8_t> bytes = sheet::checkedSheetCopy(m_state);
    const QColor initial(entryColour(bytes.data() + sheet::entryOffset(entry)));
    if (!m_chooser) {
        return;
    }
    const std::optional<QColor> chosen = m_chooser(&m_window, initial, entryName(entry));
    if (!chosen) {
        return;
    }
    sheet::SetEntryColour(m_state, entry,
                          sheet::Rgb{static_cast<std::uint8_t>(chosen->red()),
                                     static_cast<std::uint8_t>(chosen->green()),
                                     static_cast<std::uint8_t>(chosen->blue())});
    m_refresh();
}

}  // namespace ui
