#pragma once

#include <string>

namespace sheet {

// The file name, without a folder, of a temporary file for `target`: it starts with a dot and
// never ends in ".bmp"; the process id, the clock and the layer's serial number keep concurrent
// writers apart.
std::string temporaryFileName(const std::string& target, unsigned long processId, unsigned serial);

}  // namespace sheet
