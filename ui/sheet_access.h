#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sheet/working_state.h"

// What the window's features share: the file names between Qt and the file layer, the loaded
// sheet's bytes, and the way a user action is run.
namespace ui {

// Runs one user action; a failure it throws is reported as the window reports its own.
using HandlerRunner = std::function<void(const std::function<void()>& handler)>;

// A Qt file name as the file layer takes it, and back.
std::string toNativePath(const QString& path);
QString fromNativePath(const std::string& path);

// The whole file at SheetPath (at most 64 MiB of it), read through the file layer; throws
// sheet::SheetError when it cannot be read.
std::vector<std::uint8_t> readLoadedFile(sheet::WorkingState& state);

}  // namespace ui
