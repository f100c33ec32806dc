#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

#include "ui/editor/editor_context.h"

namespace ui {

class EditorSettings;

// What the window takes from the editor's settings at start and gives back: the "Old tavrel
// portrait palette" check box, the recent sheets (each load adds its file) and the window's place
// (kept when the window closes, used at start when it lies wholly on a screen, and left to the
// platform where it places windows itself).
class RememberedState : public QObject {
    Q_OBJECT

public:
    // Reads the application's settings.
    explicit RememberedState(EditorContext& context);
    // Reads the settings of `settings`.
    RememberedState(EditorContext& context, std::unique_ptr<EditorSettings> settings);
    ~RememberedState() override;

    RememberedState(const RememberedState&) = delete;
    RememberedState& operator=(const RememberedState&) = delete;

    EditorSettings& settings() const { return *m_settings; }
    QStringList recentSheets() const;

signals:
    // The recent sheets changed.
    void recentSheetsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restorePlace();

    EditorContext& m_context;
    std::unique_ptr<EditorSettings> m_settings;
};

}  // namespace ui
