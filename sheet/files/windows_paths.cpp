/*
 * Converts between the program's UTF-8 text and the UTF-16 that the Windows API takes, and shapes
 * paths for that API. utf16 and apiPath prepare arguments for a call, and utf8 and
 * withoutLongPrefix turn what the system returns back into program text. apiPath adds the
 * long-path prefix only when the full form of a path passes kShortPathLimit, so a short path
 * reaches the API exactly as written.
 */
#include "sheet/files/windows_paths.h"

#include <algorithm>

namespace sheet {

namespace {

// Where a folder's path starts to need the long-path form: a folder's own limit, which is
// MAX_PATH less room for an 8.3 file name; files can go up to MAX_PATH.
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

}  // namespace

// Two passes: the first call, with no buffer, returns the byte count, and the second fills a
// string of that size. Empty input returns at once, without either call.
std::string utf8(const wchar_t* text, std::size_t length) {
    if (length == 0) {
        return {};
    }
    const int wideLength = static_cast<int>(length);
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text, wideLength, nullptr, 0, nullptr, nullptr);
    // A failed conversion gives size 0, so the result is an empty string rather than a negative
    // length.
    std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, wideLength, out.data(), size, nullptr, nullptr);
    return out;
}

std::string utf8(const std::wstring& text) {
    return utf8(text.c_str(), text.size());
}

std::wstring utf16(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(std::max(size, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
    return out;
}

// Examples: "a/b/c" gives "a/b", "name" gives ".", "C:name" gives "C:", "\x" gives "\" and "C:\x"
// gives "C:\", so a root keeps its separator.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    if (slash == std::string::npos) {
        if (path.size() >= 2 && path[1] == ':') {
            return path.substr(0, 2);
        }
        return ".";
    }
    if (slash == 0 || (slash == 2 && path[1] == ':')) {
        return path.substr(0, slash + 1);
    }
    return path.substr(0, slash);
}

std::wstring apiPath(const std::string& path) {
    std::wstring wide = utf16(path);
    if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) {
        return wide;
    }
    // With no buffer, the call returns the length the full path needs, counting its terminator.
    // With MAX_PATH at 260, any need up to 248 keeps the path as given.
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0 || needed <= kShortPathLimit) {
        return wide;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // A length of zero, or one that does not fit, means the call failed or the path changed
    // between the two calls, so the path goes on as given.
    if (length == 0 || length >= needed) {
        return wide;
    }
    full.resize(length);
    // A UNC path "\\server\share" becomes "\\?\UNC\server\share".
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') {
        return L"\\\\?\\" + full;
    }
    return wide;
}

std::string withoutLongPrefix(const std::wstring& path) {
    // Strips the 8 characters of "\\?\UNC\" and puts back the "\\" of a UNC path; the plain form
    // strips the 4 characters of "\\?\".
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        return utf8(L"\\\\" + path.substr(8));
    }
    if (path.rfind(L"\\\\?\\", 0) == 0) {
        return utf8(path.substr(4));
    }
    return utf8(path);
}

}  // namespace sheet
