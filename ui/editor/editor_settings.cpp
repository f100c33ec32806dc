/*
 * Reads and writes what the editor remembers through one owned QSettings store, each value under a
 * fixed key of its own. Every getter reads through storedValue, which turns a missing or
 * unconvertible value into nothing. It then checks the value against its allowed words or range
 * and falls back to a fixed default. Zoom and severity are written as text and parsed back, and
 * board regions are kept per variant kind and picture size as four comma-separated numbers. Writes
 * go to the store at once, and sync() forces them out.
 */
#include "ui/editor/editor_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace ui {

namespace {

const char* const kOldPortraitKey = "window/oldPortraitLayout";
const char* const kRecentKey = "recent/sheets";
const char* const kPlaceKey = "window/place";
const char* const kBoardZoomKey = "variantBoard/zoom";
const char* const kBoardVisionKey = "variantBoard/vision";
const char* const kBoardSeverityKey = "variantBoard/severity";
const char* const kBoardGridKey = "variantBoard/grid";
// A region's key: "variantBoard/region/S-256x488", its value "x,y,width,height".
const char* const kBoardRegionKey = "variantBoard/region/%1-%2x%3";
// The count of comma-separated numbers in a stored region: x, y, width and height.
constexpr int kRegionNumbers = 4;
const char* const kLastFolderKey = "files/lastFolder";
const char* const kReleaseFolderKey = "release/workFolder";
// kFirstZoom and kLastZoom bound the zoom a read accepts, and kFirstZoom is also the zoom given
// for anything else.
constexpr int kFirstZoom = 1;
constexpr int kLastZoom = 8;

// The value at `key` when it has the type `T`, else nothing: what another program or an older
// store left there is never trusted.
template <typename T>
std::optional<T> storedValue(const QSettings& store, const char* key) {
    const QVariant value = store.value(QString::fromLatin1(key));
    // Without the canConvert check, value<T>() would hand back an empty T for a value of another
    // type, and that empty T would be taken as stored.
    if (!value.isValid() || !value.canConvert<T>()) {
        return std::nullopt;
    }
    return value.value<T>();
}

}  // namespace

EditorSettings::EditorSettings() : EditorSettings(std::make_unique<QSettings>()) {}

EditorSettings::EditorSettings(std::unique_ptr<QSettings> store) : m_store(std::move(store)) {}

EditorSettings::~EditorSettings() = default;

bool EditorSettings::oldPortraitLayout() const {
    // Only the words a store of this program writes count; anything else is the default.
    const auto stored = storedValue<QString>(*m_store, kOldPortraitKey);
    // The setter writes a bool, which reads back here as the text "true"; the comparison is
    // case-sensitive, so "True", "1" or "yes" read as unticked.
    return stored && *stored == QLatin1String("true");
}

void EditorSettings::setOldPortraitLayout(bool ticked) {
    m_store->setValue(QString::fromLatin1(kOldPortraitKey), ticked);
}

QStringList EditorSettings::recentSheets() const {
    const auto stored = storedValue<QStringList>(*m_store, kRecentKey);
    QStringList sheets;
    if (!stored) {
        return sheets;
    }
    for (const QString& path : *stored) {
        // Empty paths, paths that are not existing files (folders included) and repeats are
        // dropped, and the first occurrence keeps its place: [a, b, a, gone, c] gives [a, b, c].
        if (!path.isEmpty() && QFileInfo(path).isFile() && !sheets.contains(path)) {
            sheets << path;
        }
        // The cap is checked after each path, so the scan stops as soon as kRecentSheets are kept,
        // and later entries are never looked at.
        if (sheets.size() == kRecentSheets) {
            break;
        }
    }
    return sheets;
}

void EditorSettings::addRecentSheet(const QString& path) {
    // Starting from the filtered list also drops vanished files from the store. With [a..h]
    // stored, adding "e" gives [e, a, b, c, d, f, g, h]; adding a new "x" gives x followed by
    // a..g, and h is lost.
    QStringList sheets = recentSheets();
    sheets.removeAll(path);
    sheets.prepend(path);
    while (sheets.size() > kRecentSheets) {
        sheets.removeLast();
    }
    m_store->setValue(QString::fromLatin1(kRecentKey), sheets);
}

std::optional<QPoint> EditorSettings::windowPlace() const {
    // The point is passed on as stored; nothing here checks that it still lies on a screen.
    const auto stored = storedValue<QPoint>(*m_store, kPlaceKey);
    return stored;
}

void EditorSettings::setWindowPlace(QPoint place) {
    m_store->setValue(QString::fromLatin1(kPlaceKey), place);
}

int EditorSettings::boardZoom() const {
    const auto stored = storedValue<QString>(*m_store, kBoardZoomKey);
    bool number = false;
    const int zoom = stored ? stored->toInt(&number) : 0;
    // Stored as text: "3" gives 3, while "0", "9", "2.5" or no value give kFirstZoom.
    return number && zoom >= kFirstZoom && zoom <= kLastZoom ? zoom : kFirstZoom;
}

void EditorSettings::setBoardZoom(int zoom) {
    m_store->setValue(QString::fromLatin1(kBoardZoomKey), QString::number(zoom));
}

sheet::Vision EditorSettings::boardVision() const {
    const auto stored = storedValue<QString>(*m_store, kBoardVisionKey);
    // A name that visionNamed does not accept gives nothing, and so normal vision.
    const auto vision = stored ? sheet::visionNamed(stored->toStdString()) : std::nullopt;
    return vision.value_or(sheet::Vision::Normal);
}

double EditorSettings::boardSeverity() const {
    const auto stored = storedValue<QString>(*m_store, kBoardSeverityKey);
    bool number = false;
    const double severity = stored ? stored->toDouble(&number) : 0;
    // A non-number or a value outside 0 to kFullSeverity gives kFullSeverity: "0.4" is kept, while
    // "-0.2" is replaced.
    return number && severity >= 0 && severity <= sheet::kFullSeverity ? severity
                                                                       : sheet::kFullSeverity;
}

void EditorSettings::setBoardVision(sheet::Vision vision, double severity) {
    m_store->setValue(QString::fromLatin1(kBoardVisionKey),
                      QString::fromLatin1(sheet::visionName(vision)));
    // QString::number keeps 6 significant digits by default, so a severity of 0.1234567 reads back
    // as 0.123457.
    m_store->setValue(QString::fromLatin1(kBoardSeverityKey), QString::number(severity));
}

bool EditorSettings::boardGrid() const {
    const auto stored = storedValue<QString>(*m_store, kBoardGridKey);
    // The bool the setter writes reads back as "true" or "false", as in oldPortraitLayout.
    return stored && *stored == QLatin1String("true");
}

void EditorSettings::setBoardGrid(bool grid) {
    m_store->setValue(QString::fromLatin1(kBoardGridKey), grid);
}

namespace {

// The picture size is part of the key, so a region stored for one picture size never applies to a
// picture of another.
QString regionKey(sheet::VariantKind kind, QSize pictureSize) {
    return QString::fromLatin1(kBoardRegionKey)
        .arg(QString::fromLatin1(sheet::variantLetter(kind)))
        .arg(pictureSize.width())
        .arg(pictureSize.height());
}

}  // namespace

QRect EditorSettings::boardRegion(sheet::VariantKind kind, QSize pictureSize) const {
    const QString key = regionKey(kind, pictureSize);
    const auto stored = storedValue<QString>(*m_store, key.toLatin1().constData());
    if (!stored) {
        return {};
    }
    const QStringList parts = stored->split(QLatin1Char(','));
    // "1,2,3" and "1,2,3,4,5" are both refused, and either gives the whole picture.
    if (parts.size() != kRegionNumbers) {
        return {};
    }
    int numbers[kRegionNumbers] = {};
    for (int i = 0; i < kRegionNumbers; ++i) {
        bool number = false;
        numbers[i] = parts[i].toInt(&number);
        if (!number) {
            return {};
        }
    }
    const QRect region(numbers[0], numbers[1], numbers[2], numbers[3]);
    // For a 256x488 picture, "10,20,64,64" is kept, and "200,0,64,64" reaches x 263 and gives a
    // null rectangle. A zero or negative width or height is empty and is refused too.
    return !region.isEmpty() && QRect(QPoint(0, 0), pictureSize).contains(region) ? region
                                                                                  : QRect();
}

void EditorSettings::setBoardRegion(sheet::VariantKind kind, QSize pictureSize,
                                    const QRect& region) {
    const QString key = regionKey(kind, pictureSize);
    // Only a null rectangle removes the key, so the read gives the whole picture. Any other
    // rectangle is written as it is and judged only when it is read.
    if (region.isNull()) {
        m_store->remove(key);
        return;
    }
    m_store->setValue(key, QStringLiteral("%1,%2,%3,%4")
                               .arg(region.x())
                               .arg(region.y())
                               .arg(region.width())
                               .arg(region.height()));
}

QString EditorSettings::lastFolder() const {
    return storedValue<QString>(*m_store, kLastFolderKey).value_or(QString());
}

void EditorSettings::setLastFolder(const QString& folder) {
    m_store->setValue(QString::fromLatin1(kLastFolderKey), folder);
}

QString EditorSettings::releaseFolder() const {
    return storedValue<QString>(*m_store, kReleaseFolderKey).value_or(QString());
}

void EditorSettings::setReleaseFolder(const QString& folder) {
    m_store->setValue(QString::fromLatin1(kReleaseFolderKey), folder);
}

void EditorSettings::sync() {
    // QSettings::sync also rereads the store, so changes made by another process since are picked
    // up.
    m_store->sync();
}

}  // namespace ui
