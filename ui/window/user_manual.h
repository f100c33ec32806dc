#pragma once

#include <QString>

namespace ui {

// The file name of the user's manual, the README as an HTML page with its pictures beside it.
inline constexpr const char* kUserManualName = "README.html";

// Where the user's manual is for a program in `programFolder`: README.html in that folder (the
// Windows folder, zipped or installed), else share/doc/sheetpal/README.html above it (as
// installed on Linux, /usr/bin and /usr/share/doc/sheetpal, and as the build leaves it); empty
// when there is neither.
QString userManualPath(const QString& programFolder);

}  // namespace ui
