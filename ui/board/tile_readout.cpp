/*
 * Turns one pixel of a variant tile's indexed picture into hover text and shows it as a tooltip.
 * tileReadout() reads the pixel's palette index, chooses the palette it belongs to, and joins the
 * variant's name, the pixel's place and colour, and its hex value. TileReadout watches the tile's
 * ToolTip events, maps the pointer to a picture point, and shows the text over that pixel's block.
 */
#include "ui/board/tile_readout.h"

#include <QHelpEvent>

#include "sheet/sheet_layout.h"
#include "ui/board/variant_kinds.h"
#include "ui/board/variant_tile.h"
#include "ui/editor/tip_text.h"
#include "ui/swatches/hover_text.h"

namespace ui {

std::optional<QString> tileReadout(sheet::VariantKind kind, int number, const QImage& picture,
                                   QPoint at) {
    // A point outside the picture, or a picture with no colour table, gives no readout.
    if (!picture.rect().contains(at) || picture.colorCount() == 0) {
        return std::nullopt;
    }
    const int index = picture.pixelIndex(at);
    // An index outside the colour table is refused before it is narrowed to a byte.
    if (index < 0 || index >= picture.colorCount()) {
        return std::nullopt;
    }
    const auto pixel = static_cast<std::uint8_t>(index);
    // Palette 1 of a variant's file holds the variant's own palette; the others are the sheet's.
    const int palette = sheet::pixelPalette(pixel) == 0 ? sheet::variantPalette(kind, number)
                                                        : sheet::pixelPalette(pixel);
    return variantName(kind, number) + QStringLiteral(" · ") +
           pixelHoverText(at.x(), at.y(), palette, sheet::pixelColour(pixel)) +
           QStringLiteral(": ") + colourHexText(picture.color(index));
}

TileReadout::TileReadout(VariantTile& tile, sheet::VariantKind kind, int number)
    : QObject(&tile), m_tile(tile), m_kind(kind), m_number(number) {
    tile.installEventFilter(this);
}

std::optional<QString> TileReadout::readoutAt(QPoint tilePoint) const {
    // Points on the tile's frame, outside the picture, give nothing, so the filter falls through
    // to the tile's own tip.
    if (!m_tile.pictureRect().contains(tilePoint)) {
        return std::nullopt;
    }
    return tileReadout(m_kind, m_number, m_tile.picture(), m_tile.picturePoint(tilePoint));
}

bool TileReadout::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_tile || event->type() != QEvent::ToolTip) {
        return QObject::eventFilter(watched, event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    if (const std::optional<QString> text = readoutAt(help->pos())) {
        // One picture pixel's block: moving on names the next one.
        const QPoint at = m_tile.picturePoint(help->pos());
        // The tip stays while the pointer remains within that pixel's block.
        showWrappedTip(help->globalPos(), *text, &m_tile, m_tile.pixelRect(at));
        // Consumes the event, so the tile's own tooltip is not shown as well.
        return true;
    }
    // The frame: the tile's own sentence.
    return QObject::eventFilter(watched, event);
}

}  // namespace ui
