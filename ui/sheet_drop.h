#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "ui/sheet_access.h"

class QWidget;

namespace ui {

// A file dropped on the window is loaded as the load command loads the file it is given.
class SheetDrop : public QObject {
    Q_OBJECT

public:
    // `load` loads one file; it runs through `run` once the drop is over.
    SheetDrop(QWidget& window, HandlerRunner run, std::function<void(const QString&)> load);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    HandlerRunner m_run;
    std::function<void(const QString&)> m_load;
};

}  // namespace ui
