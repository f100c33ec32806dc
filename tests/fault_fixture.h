#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "sheet/working_state.h"
#include "tests/sheet_fixture.h"

// A work folder for every command, and the checks that a failed command lost nothing.
namespace fault {

// Every file under a folder by its path relative to it, with its bytes.
using Tree = std::map<std::string, fixture::Bytes>;

Tree snapshot(const std::string& root);

// The paths whose bytes differ between two trees, or that only one of them holds.
std::vector<std::string> differingFiles(const Tree& a, const Tree& b);

// The number of file descriptors (on Windows, handles) the process has open.
int openDescriptors();

// A work folder as the commands find it: a loaded sheet "sheet.bmp", two demo sheets with a few
// sprite palettes in use, their raw sheets with a few portrait palettes in use, a release folder
// that already holds some outputs of an earlier export (and a file no export writes), an
// earlier demo sheet and a palette file "palette.pal" of sixteen colours.
void makeWorkFolder(const std::string& root);

struct Command {
    std::string name;
    // Runs the command in a work folder whose sheet is loaded.
    std::function<void(sheet::WorkingState&)> run;
    // For an edit over many sheets, the sheets it edits, relative to the work folder; empty for
    // the commands that edit the loaded sheet alone.
    std::vector<std::string> sheets = {};
};

// What each sheet of the last edit over many sheets heard, by its path relative to the work
// folder: "" once its new bytes were in place, else the error that stopped it.
std::map<std::string, std::vector<std::string>>& sheetReports();

void PrintTo(const Command& command, std::ostream* out);

// Every edit, the palette import, the undo write-back, the release export, the demo sheet (plain
// and after a sheet was read), and an edit over three sheets in two folders (all of them sheets,
// or with a file among them that is no sheet and is refused in every run).
const std::vector<Command>& commands();

// Checks the work folder `root` after `command` failed with `message`: the message names a file
// under it and says `reason`; every file is its bytes `before` or `after` the command's clean
// run, the sheet its old bytes unless the failure came after its replacement (for an edit over
// many sheets: each sheet heard of once, its new bytes when it was reported in place, its old
// bytes when it was reported failed), and nothing else lies in any folder. Returns whether the
// failure came after the whole new file was in place.
bool checkNothingLost(const Command& command, const std::string& root, const Tree& before,
                      const Tree& after, const std::string& message, const std::string& reason);

// Makes the suite's temporary folders on a memory-backed file system where there is one: the
// sweeps write thousands of files, and what they prove does not depend on the disk under them.
void preferMemoryFolders();

}  // namespace fault
