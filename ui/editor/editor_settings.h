#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "sheet/colour_vision.h"
#include "sheet/release_variants.h"

class QSettings;

namespace ui {

// What the editor remembers from one run to the next, in the platform's usual place through
// QSettings under the names the program sets at start: the user's configuration folder on Linux
// (~/.config/Sheetpal/sheetpal.conf), the registry on Windows
// (HKEY_CURRENT_USER\Software\Sheetpal\sheetpal). Every value is read with
// its default in hand: a store that is missing, unreadable or holds nonsense gives the defaults,
// and a store that cannot be written loses what was set, never with an error. Each setting is
// one key of its own; a new one is a getter and a setter here.
class EditorSettings {
public:
    // How many recent sheets are kept.
    static constexpr int kRecentSheets = 8;

    // The application's store, as QCoreApplication's names and QSettings' default format give it.
    EditorSettings();
    // The store `store`; tests hand in one in a folder of their own.
    explicit EditorSettings(std::unique_ptr<QSettings> store);
    ~EditorSettings();

    EditorSettings(const EditorSettings&) = delete;
    EditorSettings& operator=(const EditorSettings&) = delete;

    // "Old tavrel portrait palette": unticked unless stored ticked.
    bool oldPortraitLayout() const;
    void setOldPortraitLayout(bool ticked);

    // The last sheets loaded, the newest first, at most kRecentSheets, leaving out the ones that
    // no longer exist.
    QStringList recentSheets() const;
    // `path` (an absolute path) was loaded: it goes first, once.
    void addRecentSheet(const QString& path);

    // The top-left corner of the window's frame when it was last closed, if stored.
    std::optional<QPoint> windowPlace() const;
    void setWindowPlace(QPoint place);

    // The variant board's zoom (1-8, 1 unless stored) and the vision it shows (normal vision
    // unless stored), with its severity (0-1, 1 unless stored).
    int boardZoom() const;
    void setBoardZoom(int zoom);
    sheet::Vision boardVision() const;
    double boardSeverity() const;
    void setBoardVision(sheet::Vision vision, double severity);
    // Whether the board's tiles draw their grid (off unless stored on).
    bool boardGrid() const;
    void setBoardGrid(bool grid);
    // The region the board's tiles of `kind` show, for pictures of `pictureSize`: a null
    // rectangle (the whole picture) unless one lying within the picture is stored.
    QRect boardRegion(sheet::VariantKind kind, QSize pictureSize) const;
    void setBoardRegion(sheet::VariantKind kind, QSize pictureSize, const QRect& region);

    // The folder the last file dialog or load used, and the release's last work folder; empty
    // unless stored (whether they still exist is StartFolder's to judge).
    QString lastFolder() const;
    void setLastFolder(const QString& folder);
    QString releaseFolder() const;
    void setReleaseFolder(const QString& folder);

    // Writes what was set to the store now; it is also written in time by itself.
    void sync();

private:
    std::unique_ptr<QSettings> m_store;
};

}  // namespace ui
