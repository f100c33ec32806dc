#pragma once

#include <QString>
#include <functional>
#include <string>

// What the window's features share: the file names between Qt and the file layer, and the way a
// user action is run.
namespace ui {

// Runs one user action; a failure it throws is reported as the window reports its own.
using HandlerRunner = std::function<void(const std::function<void()>& handler)>;

// A Qt file name as the file layer takes it, with the platform's separators
// (sheet::nativePath()), and back with Qt's forward slashes. Every file name that the window
// hands to the core goes through toNativePath().
std::string toNativePath(const QString& path);
QString fromNativePath(const std::string& path);
// A Qt file name as a text of the window shows it, by the core's rule: on Windows with
// backslashes only.
QString shownPath(const QString& path);

}  // namespace ui
