#pragma once

#include <QImage>
#include <QObject>
#include <QRgb>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sheet/edit_definitions.h"
#include "sheet/entry_counts.h"
#include "sheet/named_edit.h"
#include "sheet/sheet_document.h"
#include "sheet/sheet_observer.h"
#include "sheet/working_state.h"
#include "ui/document/file_drawing.h"

namespace sheet {
struct SheetImage;
}

namespace ui {

// The window's document: the Qt side of the core's sheet::SheetDocument, which it owns and
// observes. It draws the loaded sheet's bytes as last read or written (a Sheet, or a picture of
// another layout with the colour table its reader decoded) and says what is shown of them (the
// file's bytes, or an edit's preview). Every view draws from it and none reads the file itself.
// It sets the working state's ReloadSheetView, which each edit of the document ends with.
//
// After every load, edit, undo, redo, rewrite and outside change it emits changed() with the
// file's bytes, then shownChanged() with the bytes shown; a preview's start and end emit
// shownChanged() alone. A view that follows shownChanged() follows everything.
class LoadedSheet : public QObject, private sheet::SheetObserver {
    Q_OBJECT

public:
    // The colours of the 256 swatches.
    using Colours = FileDrawing::Colours;

    LoadedSheet(sheet::WorkingState& state, QObject* parent);
    ~LoadedSheet() override;

    LoadedSheet(const LoadedSheet&) = delete;
    LoadedSheet& operator=(const LoadedSheet&) = delete;

    // Reads the file at `path` (the file layer's name), and makes it the loaded sheet and
    // SheetPath. Throws sheet::SheetError naming the file when it cannot be read or shown as a
    // picture; the document and SheetPath are then as they were.
    void load(const std::string& path);
    // The same for `image`, read from the file at `path` already.
    void load(const std::string& path, sheet::SheetImage image);
    // Reads the loaded file again and shows it; a preview ends. Throws sheet::SheetError when
    // nothing is loaded or the file cannot be read or shown.
    void reread();
    // Another program changed the loaded file, which now holds `image`: one step of the history.
    // Throws sheet::SheetError when it cannot be shown, and the document stays as it was.
    void takeOutsideChange(sheet::SheetImage image);
    // Applies `edit` to the loaded Sheet through the core document; see SheetDocument::apply().
    void apply(const sheet::NamedEdit& edit) { m_core.apply(edit); }
    // Rewrites the loaded file as `after`, a standard Sheet: one step of the history, named
    // `label` (a rewrite as a standard sheet unless said otherwise).
    void rewrite(std::vector<std::uint8_t> after, const char* label = sheet::edits::kRewriteLabel);

    // The core document: its history, undo and redo.
    sheet::SheetDocument& core() { return m_core; }
    const sheet::SheetDocument& core() const { return m_core; }

    // Whether a file is loaded: SheetPath names it and its bytes are in hand.
    bool hasFile() const { return m_core.hasFile(); }
    // The file's bytes as last read or written (at most the bitmap reader's limit).
    const std::vector<std::uint8_t>& bytes() const { return m_core.bytes(); }
    // Whether those bytes are a whole Sheet, and what keeps them from being one.
    bool isSheet() const { return hasFile() && !problem(); }
    const std::optional<std::string>& problem() const { return m_core.image().problem; }
    // Throws sheet::SheetError unless a Sheet is loaded, naming what keeps the file from being
    // one.
    void requireSheet() const;
    // The file's picture, and its swatch colours: the colour table it is drawn with (a Sheet's
    // own, the decoded table of another layout, white past its entries), all white for
    // truecolour. See FileDrawing.
    const QImage& picture() const { return m_picture; }
    const Colours& colours() const { return m_colours; }
    // Whether the file has a colour table at all (truecolour has none), and its entries.
    bool hasColourTable() const { return m_tableSize > 0; }
    int tableSize() const { return m_tableSize; }
    // Whether the pixels of each entry are counted: for a picture of a Sheet's size drawn from a
    // colour table.
    bool hasCounts() const;
    // How many pixels of the drawn picture name each entry; all zero unless hasCounts().
    const sheet::EntryCounts& counts() const;

    // The loaded file was deleted or moved away: SheetPath is emptied, so that every edit is
    // refused until a file is loaded again, and the picture stays shown; shownChanged() tells
    // the views, whose titles now say so.
    void loseFile();
    // The file that was loaded when it went; empty unless it did and nothing is loaded since.
    const std::string& lostPath() const { return m_lostPath; }
    // The name the titles give what is shown: the file's name, "hero.bmp (deleted)" once it went
    // away, empty before any load.
    QString titleName() const;

    // What is shown: the file, or a preview.
    bool previewShown() const { return m_previewShown; }
    // The bytes shown: a preview's Sheet image, or the file's.
    const std::vector<std::uint8_t>& shownBytes() const;
    const QImage& shownPicture() const;
    const Colours& shownColours() const;

    // Shows `bytes`, a Sheet image as an edit would make the file, in place of the file.
    void showPreview(std::vector<std::uint8_t> bytes);
    // Shows `picture` in the sheet view alone; the bytes and swatches shown stay the file's.
    void showPicturePreview(QImage picture);
    // Shows the file again; nothing when no preview is shown.
    void endPreview();

signals:
    // A new file is loaded: what is known of the last one no longer holds.
    void loaded();
    // An edit turned the file's `before` into `after`, `size` bytes each.
    void edited(const std::uint8_t* before, const std::uint8_t* after, std::size_t size);
    // The window wrote `bytes` to the file: an edit, an undo, a redo or a rewrite.
    void written(const std::vector<std::uint8_t>& bytes);
    // The file's bytes changed, or another file is loaded.
    void changed(const std::vector<std::uint8_t>& bytes);
    // What is shown changed: after every change, and when a preview starts or ends.
    void shownChanged(const std::vector<std::uint8_t>& bytes);
    // A preview ended, by endPreview() or because the file changed.
    void previewEnded();

private:
    // The core document changed: draws its bytes and tells the views.
    void sheetChanged(const sheet::SheetChange& change) override;
    // Takes `drawn` as the picture of the document's bytes.
    void take(FileDrawing&& drawn);
    // Ends a preview without showing the file again; true when one was shown.
    bool dropPreview();
    void announce();
    // Leaves the file's header and colour table in WorkBuffer, as the swatches' display read of
    // the file would, from the bytes in hand.
    void leaveDisplayRead();

    sheet::WorkingState& m_state;
    sheet::SheetDocument m_core;
    // The drawing of bytes about to be taken, made before the core takes them so that a picture
    // that cannot be shown leaves the document as it was.
    std::optional<FileDrawing> m_drawn;
    QImage m_picture;
    Colours m_colours{};
    int m_tableSize = 0;
    mutable std::optional<std::optional<sheet::EntryCounts>> m_counts;
    std::string m_lostPath;
    // An edit's bytes, waiting for the edit's view reload to be announced.
    bool m_editPending = false;

    bool m_previewShown = false;
    std::optional<std::vector<std::uint8_t>> m_previewBytes;
    QImage m_previewPicture;
    Colours m_previewColours{};
};

}  // namespace ui
