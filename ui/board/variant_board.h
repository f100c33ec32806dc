#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "sheet/colour_vision.h"
#include "sheet/release_variants.h"
#include "sheet/variant_likeness.h"
#include "ui/board/board_picture.h"
#include "ui/board/variant_kinds.h"
#include "ui/board/variant_pictures.h"
#include "ui/dialogs/board_release.h"

class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QShowEvent;
class QSlider;

namespace ui {

class BoardMenu;
class VariantTile;
class WindowCommands;
struct EditorContext;

// The variant board: a window of its own that shows every "_S" file the release writes of the
// loaded sheet (the whole sheet) and every "_P" file (the upright portrait), side by side, at a
// whole-number zoom, as a chosen colour vision sees them, with the pairs that look alike marked
// and listed. It draws from the document's shown bytes, so it follows every load, edit, undo,
// outside change and preview, and never reads the file.
class VariantBoard : public QWidget {
    Q_OBJECT

public:
    // Asks for the PNG file to write, offering `suggested`; nothing means cancelled.
    using PictureChooser =
        std::function<std::optional<QString>(QWidget* parent, const QString& suggested)>;
    // Asks whether to write a picture of `size` pixels, one larger than kLargestUnaskedSide.
    using PictureSizeAsker = std::function<bool(QWidget* parent, QSize size)>;

    // A top-level window without a parent, so that it is placed, sized and maximised on its
    // own, on any screen. The window's commands work on it with their keys, and its menu lists
    // them under the board's own entries.
    VariantBoard(EditorContext& context, WindowCommands& windowCommands);
    ~VariantBoard() override;

    VariantBoard(const VariantBoard&) = delete;
    VariantBoard& operator=(const VariantBoard&) = delete;

    // Each picture pixel covers zoom x zoom pixels (1-8).
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);
    // The zoom that keeps the picture pixel under a point of the view of tiles under it: the
    // wheel's about the pointer, the keys' and buttons' about the view's middle.
    void zoomAbout(int zoom, QPoint viewportPoint);
    void zoomAboutMiddle(int zoom);

    // Whether both kinds of tiles are shown, or the costumes or the portraits alone.
    KindsShown kindsShown() const { return m_kindsShown; }
    void setKindsShown(KindsShown shown);

    sheet::Vision vision() const { return m_vision; }
    // The severity of the vision's deficiency, 0-1 (1 for a whole dichromacy).
    double severity() const { return m_severity; }
    void setVision(sheet::Vision vision, double severity = sheet::kFullSeverity);

    // Whether the tiles draw the grid between picture pixels (from zoom 6).
    bool grid() const { return m_grid; }
    void setGrid(bool grid);

    // The region every tile of `kind` shows, in picture pixels; null for the whole picture.
    QRect region(sheet::VariantKind kind) const;
    void setRegion(sheet::VariantKind kind, const QRect& region);
    // "Whole sheet": every tile shows its whole picture again.
    void showWholePictures();

    // Draws everything again from the document's shown bytes.
    void refresh();

    // The tile of variant `number` (1-8) of `kind`, or nothing when the release does not write it.
    VariantTile* tile(sheet::VariantKind kind, int number) const;
    QString caption(sheet::VariantKind kind, int number) const;
    // The lines of the alike list, as shown.
    QStringList alikeLines() const;
    const sheet::VariantLikeness& likeness() const { return m_likeness; }

    // The board as shown, as "Save picture…" writes it: the tiles with their captions, and a
    // strip under them with pictureCaption().
    QImage boardPicture() const;
    // What a saved picture says it shows: the sheet, the vision and its severity, then the
    // lines of the alike list.
    QStringList pictureCaption() const;
    // "Save picture…": asks for a file and writes the board to it as a PNG, with a busy cursor,
    // asking first when the picture is larger than kLargestUnaskedSide; may throw
    // sheet::SheetError.
    void savePicture();
    void setPictureChooser(PictureChooser chooser);
    void setPictureSizeAsker(PictureSizeAsker asker);
    // "Write release…"; may throw sheet::SheetError.
    BoardRelease& release() { return m_release; }
    // A command of the window offered on the board too: a button named `buttonName` at the end of
    // its bar, with the action's text and tooltip, and the action's keys working on the board.
    void addCommand(QAction& action, const char* buttonName);
    // The board's menu and keys.
    BoardMenu& menu() const { return *m_menu; }

signals:
    // The zoom, the vision or its severity, the grid or a region changed.
    void viewChanged();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One place for a variant's tile, shown while the release writes that variant.
    struct Slot {
        QWidget* cell = nullptr;
        QLabel* caption = nullptr;
        // Under the caption: which variants the tile looks like, if any.
        QLabel* mark = nullptr;
        VariantTile* tile = nullptr;
    };
    static constexpr std::size_t kKinds = 2;
    using Slots = std::array<Slot, sheet::kVariantsPerKind>;

    void createControls();
    void createActions();
    // The board's own menu entries beyond the zoom, and the tooltips of its tiles and controls.
    void createEntries();
    void createKindEntries();
    void setTips();
    bool kindShown(sheet::VariantKind kind) const;
    // Shows the headings and tiles of the kinds shown.
    void showKinds();
    // Puts the heading and tiles of `kind` above the other kind's.
    void putFirst(sheet::VariantKind kind);
    // A region dragged over a tile of `kind`: shown on every tile of the kind, which comes first.
    void regionDragged(sheet::VariantKind kind, const QRect& region);
    QWidget* createTiles(sheet::VariantKind kind, int columns, QWidget* parent);
    Slots& slotsOf(sheet::VariantKind kind);
    const Slots& slotsOf(sheet::VariantKind kind) const;
    void showTitle();
    void showTiles();
    void showAlike();
    void showZoom();
    // The words for who sees the vision shown: "to deuteranopes", "with deuteranomaly at 60 %".
    QString seenBy() const;
    void refreshWhenShown();

    EditorContext& m_context;
    int m_zoom = 1;
    sheet::Vision m_vision = sheet::Vision::Normal;
    double m_severity = sheet::kFullSeverity;
    std::array<QRect, kKinds> m_regions{};
    VariantPictures m_pictures;
    sheet::VariantLikeness m_likeness;
    // Whether the document changed while the board was hidden.
    bool m_stale = true;
    // Whether the board has been given its first size and place.
    bool m_sized = false;
    // The part of a wheel notch turned with Ctrl held and not yet zoomed by.
    int m_wheelRest = 0;

    QHBoxLayout* m_bar = nullptr;
    QComboBox* m_visionBox = nullptr;
    QSlider* m_severitySlider = nullptr;
    QLabel* m_severityLabel = nullptr;
    QLabel* m_zoomLabel = nullptr;
    QPushButton* m_wholeButton = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_canvas = nullptr;
    QLabel* m_message = nullptr;
    std::array<QLabel*, kKinds> m_headings{};
    // Above the _P tiles: why they will not show the portrait, when they will not.
    QLabel* m_portraitNote = nullptr;
    std::array<QWidget*, kKinds> m_grids{};
    std::array<Slots, kKinds> m_slots{};
    QListWidget* m_alikeList = nullptr;

    PictureChooser m_pictureChooser;
    PictureSizeAsker m_pictureSizeAsker = askToWriteLargePicture;
    BoardRelease m_release;
    BoardMenu* m_menu = nullptr;
    bool m_grid = false;
    QAction* m_gridAction = nullptr;
    QCheckBox* m_gridBox = nullptr;
    KindsShown m_kindsShown = KindsShown::Both;
    std::array<QAction*, kKindsShownCount> m_kindActions{};
};

}  // namespace ui
