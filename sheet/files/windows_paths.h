#pragma once

// Paths and text as the Windows API takes them: paths are UTF-8 everywhere else in the program
// and become UTF-16 here, at the call. Only the Windows sources include this header.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>
#include <string>

namespace sheet {

std::string utf8(const wchar_t* text, std::size_t length);
std::string utf8(const std::wstring& text);
std::wstring utf16(const std::string& text);

// The folder part of `path`, as written in it: "." for a bare name, the root kept whole.
std::string folderOf(const std::string& path);

// `path` as the Windows API takes it. A path that is long, or whose full form is long, is made
// absolute and given the \\?\ prefix, which lifts the MAX_PATH limit; the prefix also turns off
// the API's own clean-up of the path, which the full form has had already.
std::wstring apiPath(const std::string& path);

// A path the system gave back, without the \\?\ prefix when it has one.
std::string withoutLongPrefix(const std::wstring& path);

// A search of a folder's entries (FindFirstFileW and its kin), closed when it goes.
struct FolderSearch {
    explicit FolderSearch(HANDLE search) : handle(search) {}
    FolderSearch(const FolderSearch&) = delete;
    FolderSearch& operator=(const FolderSearch&) = delete;
    ~FolderSearch() {
        if (handle != INVALID_HANDLE_VALUE) {
            FindClose(handle);
        }
    }

    const HANDLE handle;
};

}  // namespace sheet
