// What the board says of the variants: each tile's caption and mark, and the alike list.
#include "ui/board/variant_board.h"

#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "ui/board/variant_kinds.h"
#include "ui/board/variant_tile.h"
#include "ui/document/loaded_sheet.h"
#include "ui/editor/editor_context.h"

namespace ui {

namespace {

// The number of decimals of a pair's distance in the alike list.
constexpr int kDistanceDecimals = 3;

// A sentence of the core's words, starting with a capital.
QString sentence(const std::string& words) {
    // Only the first character is raised, so an empty text stays empty.
    QString text = QString::fromStdString(words);
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

}  // namespace

void VariantBoard::showTiles() {
    // Each variant's marks: the numbers of the variants it looks like.
    std::map<std::pair<std::size_t, int>, std::set<int>> like;
    for (const sheet::VariantPair& pair : m_likeness.pairs) {
        if (pair.alike) {
            like[{kindIndex(pair.kind), pair.a}].insert(pair.b);
            like[{kindIndex(pair.kind), pair.b}].insert(pair.a);
        }
    }
    for (const sheet::VariantKind kind : kKindsShown) {
        const sheet::SamePicture same =
            kind == sheet::VariantKind::Sprite ? m_likeness.sameSprites : m_likeness.samePortraits;
        for (int n = 1; n <= sheet::kVariantsPerKind; ++n) {
            const Slot& slot = slotsOf(kind)[static_cast<std::size_t>(n - 1)];
            const auto found = std::find_if(
                m_pictures.pictures().begin(), m_pictures.pictures().end(),
                [&](const VariantPicture& p) { return p.kind == kind && p.number == n; });
            // A variant with no picture has its cell hidden; tile() then reports nullptr for it.
            if (found == m_pictures.pictures().end()) {
                slot.cell->hide();
                continue;
            }
            slot.tile->setPicture(found->picture);
            slot.tile->setZoom(m_zoom);
            slot.tile->setRegion(region(kind));
            const auto marks = like.find({kindIndex(kind), n});
            const bool marked = marks != like.end();
            slot.tile->setMarked(marked);
            QString mark;
            // When the kind's pictures are all the same, a marked tile says so instead of naming
            // every other variant.
            if (marked && same != sheet::SamePicture::No) {
                mark = tr("same picture as all");
            } else if (marked) {
                QStringList names;
                for (const int other : marks->second) {
                    names << variantName(kind, other);
                }
                mark = tr("looks like %1").arg(names.join(QStringLiteral(", ")));
            }
            slot.caption->setText(caption(kind, n));
            slot.mark->setText(mark);
            slot.cell->show();
        }
    }
}

// Normal vision, or any vision at severity 0 or below, reads as normal; full severity names the
// dichromats; anything between takes visionText's words. The table is indexed by the vision's
// value, and its empty first entry is never used because Normal returns early.
QString VariantBoard::seenBy() const {
    static const char* const kDichromats[] = {"", "protanopes", "deuteranopes", "tritanopes"};
    const auto index = static_cast<std::size_t>(m_vision);
    if (m_vision == sheet::Vision::Normal || m_severity <= 0) {
        return tr("under normal vision");
    }
    if (m_severity >= sheet::kFullSeverity) {
        return tr("to %1").arg(QString::fromLatin1(kDichromats[index]));
    }
    return tr("with %1").arg(QString::fromStdString(sheet::visionText(m_vision, m_severity)));
}

void VariantBoard::showAlike() {
    m_alikeList->clear();
    // With no file or no pictures the list stays empty.
    if (!m_context.document.hasFile() || m_pictures.pictures().empty()) {
        return;
    }
    for (const sheet::VariantKind kind : kKindsShown) {
        const bool sprite = kind == sheet::VariantKind::Sprite;
        const std::vector<int>& inUse = sprite ? m_likeness.sprites : m_likeness.portraits;
        const sheet::SamePicture same = sprite ? m_likeness.sameSprites : m_likeness.samePortraits;
        const QString letter = QString::fromLatin1(sheet::variantLetter(kind));
        // The lines for each kind come in this order of precedence: no _ file written, all
        // pictures the same, then the alike pairs or a line saying there are none.
        if (inUse.empty()) {
            m_alikeList->addItem(
                tr("No _%1 file is written: none of its palettes is in use").arg(letter));
            continue;
        }
        if (same != sheet::SamePicture::No) {
            m_alikeList->addItem(sentence(sheet::samePictureText(kind, same)));
            continue;
        }
        bool anyAlike = false;
        for (const sheet::VariantPair& pair : m_likeness.pairs) {
            if (pair.kind != kind || !pair.alike) {
                continue;
            }
            m_alikeList->addItem(
                tr("%1 and %2 look alike %3 (%4)")
                    .arg(variantName(kind, pair.a), variantName(kind, pair.b), seenBy())
                    .arg(pair.distance, 0, 'f', kDistanceDecimals));
            anyAlike = true;
        }
        // A kind with a single variant in use has no pairs to compare, so no "No two" line is
        // added for it.
        if (!anyAlike && inUse.size() > 1) {
            m_alikeList->addItem(tr("No two _%1 files look alike %2").arg(letter, seenBy()));
        }
    }
}

QString VariantBoard::caption(sheet::VariantKind kind, int number) const {
    // The palette is shown counted from one: a variantPalette of 2 reads "palette 3".
    return tr("%1 · palette %2")
        .arg(variantName(kind, number))
        .arg(sheet::variantPalette(kind, number) + 1);
}

QStringList VariantBoard::alikeLines() const {
    QStringList lines;
    // Read back from the list, so the lines match what the user sees.
    for (int i = 0; i < m_alikeList->count(); ++i) {
        lines << m_alikeList->item(i)->text();
    }
    return lines;
}

}  // namespace ui
