#pragma once

#include <QGuiApplication>

namespace ui {

// The wait cursor while it lives, given back however the work ends: for work that keeps the
// window from answering for a noticeable time (a spread, a big picture).
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace ui
