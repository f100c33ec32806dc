#pragma once

// The steps the Windows file layer and its locks share: the reason a step failed, in words,
// handles, and what a path names. Only the Windows sources include this header.
#include <string>

#include "sheet/files/file_layer.h"
#include "sheet/files/windows_paths.h"

namespace sheet {

// The reason a step failed: a C library error number, as the fault seam gives, or a Windows
// error code, as the system gives.
struct Reason {
    bool fromSystem = false;
    int posix = 0;
    DWORD windows = 0;
};

Reason posixReason(int error);
Reason lastError();

// The reason in words: the C library's, or a common Windows error's in the same words, or the
// system's own sentence.
std::string reasonText(const Reason& reason);

// Throws SheetError "<path>: <what>: <reason>".
[[noreturn]] void fail(const std::string& path, const std::string& what, const Reason& reason);

HANDLE handleOf(const OpenFile& file);
OpenFile owned(HANDLE handle);

// Closes `handle` after a close step that `injected` says was made to fail, and says whether
// the step failed, with its reason in `reason`. The handle is released either way.
bool closeFails(HANDLE handle, bool injected, Reason& reason);

// What the system holds about an entry, without following a link; false when there is none.
bool attributesOf(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data);
bool isFolderAttribute(DWORD attributes);

// Where a write to `path` must land: the final target of a symbolic link or junction, else
// the path itself.
std::string resolveTarget(const std::string& path);

// Whether `path` names a device rather than a file: a last component that Windows keeps for a
// device whatever its folder and extension (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, CONIN$,
// CONOUT$), or a path in the \\.\ device namespace other than a file on a drive. The \\?\ form
// takes names as they stand, so it names no device by name.
bool namesDevice(const std::string& path);

// The identity of the open file `handle`: its volume's serial number and its file index, its
// size, and its last write and change times in 100 ns steps; false when the system cannot tell.
bool identityOfHandle(HANDLE handle, FileIdentity& identity);

}  // namespace sheet
