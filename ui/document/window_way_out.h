#pragma once

#include <QString>
#include <exception>
#include <string>

#include "sheet/files/file_layer.h"

namespace ui {

class LoadedSheet;

// The window's way out of a file that is no Sheet, to follow the refusal's words: the answer of
// the load's question that makes it one ("; load it again and choose Rewrite..."), or nothing
// when no answer can.
QString notASheetWayOut(sheet::FileLayer& files, const std::string& path);

// The words the window shows for a failure that stopped a user action: its message, with the
// window's own way out added where the core leaves it to the front end (a file that is no Sheet;
// an edit that another program's save stopped, which the user may make again), the file named by
// its name alone where the window words the refusal itself (another Sheetpal busy with it), or,
// once the loaded file was deleted or moved, that edits wait for a new load.
QString refusalText(sheet::FileLayer& files, const LoadedSheet& document,
                    const std::exception& error);

}  // namespace ui
