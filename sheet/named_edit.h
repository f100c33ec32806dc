#pragma once

#include <string>
#include <utility>

#include "sheet/sheet_edit.h"

namespace sheet {

// One edit as every part of the program names it: the change it makes, the label the window and
// the undo history give it ("Copy palette 3 to 8"), and the line the command line confirms it
// with after "<path>: " ("palette 3 copied over palette 8"). Made by the edit's definition (see
// edit_definitions.h), so that each wording is written once.
struct NamedEdit {
    std::string label;
    std::string confirmation;
    SheetEdit change;
};

// The words the command line knows an edit by: the command, and its line in the help.
struct EditCommandWords {
    const char* command;
    const char* help;
};

}  // namespace sheet
