#pragma once

#include <stdexcept>
#include <string>

namespace sheet {

// A failed step of a command; the message names the file and says what went wrong.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sheet
