#pragma once

class QDropEvent;
class QObject;
class QString;
class QWidget;

namespace ui {

struct EditorContext;

// Whether a box is open over `window`, or any modal one: a question, a notice, a dialog.
bool boxOpenOver(const QWidget& window);

// Refuses the drop of the file at `path` on the window while a box is open over it: loaded or
// imported under the box, the file would leave the box asking about, or telling of, a sheet no
// longer shown. Only the drop itself is refused, so that the drag shows where it would go. A
// refused drop is ignored and, once it is over, the window reports the file as `notDone` ("not
// loaded"), why and the way out; `owner` carries the report. Returns whether `drop` was refused.
bool refuseDropUnderBox(QObject& owner, EditorContext& context, QDropEvent& drop,
                        const QString& path, const char* notDone);

}  // namespace ui
