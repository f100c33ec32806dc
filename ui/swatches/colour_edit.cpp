#include "ui/swatches/colour_edit.h"

#include <QColorDialog>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "sheet/palette_edits.h"
#include "ui/document/entry_name.h"
#include "ui/document/loaded_sheet.h"
#include "ui/document/sheet_preview.h"
#include "ui/document/step_names.h"
#include "ui/document/undo_actions.h"
#include "ui/swatches/swatch_panel.h"
#include "ui/swatches/swatch_panels.h"

namespace ui {

namespace {

std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial, const QString& title,
                                   const ColourEdit::ColourShown& shown) {
    QColorDialog dialog(initial, parent);
    dialog.setWindowTitle(title);
    QObject::connect(&dialog, &QColorDialog::currentColorChanged, &dialog, shown);
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid()) {
        return std::nullopt;
    }
    return dialog.selectedColor();
}

sheet::Rgb rgbOf(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

}  // namespace

ColourEdit::ColourEdit(EditorContext& context)
    : QObject(&context.window), m_context(context), m_chooser(chooseColour) {
    for (SwatchPanel* panel : m_context.swatches.both()) {
        watchDoubleClicks(*panel);
    }
}

void ColourEdit::setColourChooser(ColourChooser chooser) {
    m_chooser = std::move(chooser);
}

void ColourEdit::watchDoubleClicks(SwatchPanel& panel) {
    connect(&panel, &SwatchPanel::mouseDoubleClicked, this,
            [this, &panel](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point) {
                const auto entry = panel.entryAt(point);
                if (button != Qt::LeftButton || !entry || m_context.state.SheetPath.empty()) {
                    return;
                }
                m_context.run([this, entry] { editColour(*entry); });
            });
}

void ColourEdit::editColour(int entry) {
    const LoadedSheet& document = m_context.document;
    document.requireSheet();
    const QColor initial(document.colours()[static_cast<std::size_t>(entry)]);
    if (!m_chooser) {
        return;
    }
    SheetPreview& preview = m_context.preview;
    const std::optional<QColor> chosen =
        m_chooser(&m_context.window, initial, entryName(entry), [&preview, entry](const QColor& c) {
            if (c.isValid()) {
                preview.show(sheet::setEntryColourChange(entry, rgbOf(c)));
            }
        });
    preview.end();
    if (!chosen) {
        return;
    }
    const NamedStep named(m_context.window, entryColourStep(entry));
    sheet::SetEntryColour(m_context.state, entry, rgbOf(*chosen));
}

}  // namespace ui
