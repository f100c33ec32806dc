/*
 * Gives the title mark a preview adds, and strips that mark from the end of titles shown by boxes.
 */
#include "ui/editor/preview_title.h"

namespace ui {

QString previewTitleMark() {
    return QString::fromUtf8(" — preview");
}

QString boxTitle(const QString& windowTitle) {
    const QString mark = previewTitleMark();
    return windowTitle.endsWith(mark) ? windowTitle.chopped(mark.size()) : windowTitle;
}

}  // namespace ui
