#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>

#include "sheet/release_variants.h"

class QEvent;

namespace ui {

class VariantTile;

// "S3 · x 120, y 45: palette 3, colour 11: #3A7FC2": the pixel at `at` of the picture of variant
// `number` of `kind`, as the sheet view names a pixel, with the sheet's palette that colours it
// (the variant's own palette in palette 1's place) and its colour as the board's vision shows it;
// nothing outside the picture or for a picture without a colour table.
std::optional<QString> tileReadout(sheet::VariantKind kind, int number, const QImage& picture,
                                   QPoint at);

// Reads out, over a tile of the board, the pixel under the pointer; over the tile's frame, the
// tile's own tooltip.
class TileReadout : public QObject {
    Q_OBJECT

public:
    TileReadout(VariantTile& tile, sheet::VariantKind kind, int number);

    // The readout at a point of the tile, or nothing off its picture.
    std::optional<QString> readoutAt(QPoint tilePoint) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VariantTile& m_tile;
    sheet::VariantKind m_kind;
    int m_number;
};

}  // namespace ui
