#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "ui/editor/editor_context.h"

namespace ui {

// What the window says at once about a file it has just loaded, or taken from another
// program's save, that edits will refuse: a picture that is no standard sheet (and why, and the
// way out), or a sheet that cannot be written (and how to make it writable). Told through the
// window's notice; nothing is said of a sheet the edits will take.
class LoadNotice : public QObject {
    Q_OBJECT

public:
    explicit LoadNotice(EditorContext& context);

    // The notice for the loaded file as it is now; nothing when edits will take it.
    std::optional<QString> noticeText() const;
    // Shows noticeText(), if any.
    void tell();

private:
    EditorContext& m_context;
};

}  // namespace ui
