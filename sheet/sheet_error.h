#pragma once

#include <stdexcept>
#include <string>

namespace sheet {

// A failed step of a command; the message names the file and says what went wrong.
class SheetError : public std::runtime_error {
public:
    // What kind of refusal it is, for a front end that adds a way out of its own: the command
    // line names the command that fixes it, the window the button that does.
    enum class Kind {
        // Any other failure; its message is complete as it stands.
        Other,
        // The file is a bitmap but no standard Sheet; path() names it.
        NotASheet,
        // The file, or its folder, cannot be written; the message says how to make it so.
        NotWritable,
        // No sheet is loaded (SheetPath is empty); a window that lost its file says why.
        NotLoaded,
        // Another program changed the file between its read and the rename that would have
        // replaced it; nothing was written, and the edit may be done again on the new bytes.
        ChangedMeanwhile,
        // Another Sheetpal process held the file's lock for longer than the wait.
        Busy,
    };

    explicit SheetError(const std::string& message) : std::runtime_error(message) {}
    SheetError(Kind kind, const std::string& path, const std::string& message)
        : std::runtime_error(message), m_kind(kind), m_path(path) {}

    Kind kind() const { return m_kind; }
    // The file the refusal is about, when its kind is not Other.
    const std::string& path() const { return m_path; }

private:
    Kind m_kind = Kind::Other;
    std::string m_path;
};

}  // namespace sheet
