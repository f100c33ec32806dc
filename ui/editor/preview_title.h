#pragma once

#include <QString>

namespace ui {

// What a window's title adds while a preview is shown.
QString previewTitleMark();

// The title of a box over a window titled `windowTitle`: the same without the preview's mark,
// since a box asks about the file or tells of it, never of the preview.
QString boxTitle(const QString& windowTitle);

}  // namespace ui
