#pragma once

#include <QString>
#include <functional>
#include <string>

// What the window's features share: the file names between Qt and the file layer, and the way a
// user action is run.
namespace ui {

// Runs one user action; a failure it throws is reported as the window reports its own.
using HandlerRunner = std::function<void(const std::function<void()>& handler)>;

// A Qt file name as the file layer takes it, and back.
std::string toNativePath(const QString& path);
QString fromNativePath(const std::string& path);

}  // namespace ui
