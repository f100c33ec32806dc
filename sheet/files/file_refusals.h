#pragma once

#include <cstddef>
#include <string>

#include "sheet/files/file_layer.h"

namespace sheet {

// What a path names when it is no file that the layer reads or replaces.
enum class NotAFile { NamedPipe, CharacterDevice, BlockDevice, Socket, DeviceName, Other };

// Throws SheetError "<path> is a named pipe, not a file; ..." with the way out: a reader never
// waits on such a thing nor reads it.
[[noreturn]] void refuseNotAFile(const std::string& path, NotAFile kind);

// Throws SheetError of kind NotWritable: "<path>: cannot be written: <reason>; <way out>".
[[noreturn]] void refuseNotWritable(const std::string& path, const WriteBlock& block);

// Throws SheetError of kind ChangedMeanwhile: another program changed the file at `path` between
// this edit's read and its rename, and nothing was written.
[[noreturn]] void refuseChangedMeanwhile(const std::string& path);

// Throws SheetError of kind Busy: another Sheetpal process held the file's lock for the whole
// wait.
[[noreturn]] void refuseBusy(const std::string& path);

// How many files the process may hold open at once, as the system sets it for the process.
std::size_t openFilesLimit();

}  // namespace sheet
