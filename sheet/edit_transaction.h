#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sheet/files/file_identity.h"
#include "sheet/files/sheet_lock.h"
#include "sheet/sheet_edit.h"
#include "sheet/working_state.h"

// The two steps every transaction of a sheet file is made of, each in one place: the read that
// an edit, an undo, a redo or a rewrite starts with, and the replacement of the file that ends
// it. The edit cycle, the command line's batch and the sheet document all go through these; no
// other code of the core reads a sheet for an edit or writes one back.
namespace sheet {

// What a transaction holds of its file from the read to the replacement: the path, whether the
// file held what the caller expected, the file's identity as read, so that the replacement
// refuses a file another program saved after the read, and the sheet's lock, so that no other
// Sheetpal process writes it in between. The lock goes with the hold.
struct EditHold {
    std::string path;
    // False when the read was given bytes to expect and the file held others.
    bool asExpected = true;
    FileIdentity identity;
    SheetLock lock;
};

// The read for an edit, under the sheet's lock, which waits a few seconds for another Sheetpal
// process and then throws SheetError (Kind::Busy). Without `expected`: the whole Sheet at `path` is
// read for writing into WorkBuffer (BytesRead, AnyFileRead set; bytes past BytesRead kept) and
// throws SheetError naming the file unless it is a Sheet. With `expected`: the file is read and
// compared with those bytes (a longer file counts as changed), WorkBuffer left as it is, and the
// hold says whether they matched. Throws SheetError when the file cannot be read.
EditHold readForEdit(WorkingState& state, const std::string& path,
                     const std::vector<std::uint8_t>* expected = nullptr);

// The read for an edit, then `change` applied to the Sheet in WorkBuffer (BandBuffer its scratch
// space): what the document, the edit cycle and the command line's batch all start with.
// `asRead`, when given, gets a copy of the file's bytes before the change.
EditHold readAndChange(WorkingState& state, const std::string& path, const SheetEdit& change,
                       std::vector<std::uint8_t>* asRead = nullptr);

// Puts `bytes` into WorkBuffer from offset 0 as the next write-back (BytesRead its length; the
// bytes past it kept); throws SheetError when they do not fit.
void holdForWriteBack(WorkingState& state, const std::string& path,
                      const std::vector<std::uint8_t>& bytes);

// The replacement of the file: WorkBuffer bytes 0 to BytesRead - 1 written over the file that
// `hold` read, safely, and only over that file: when another program replaced or changed it since
// the read, nothing is written and SheetError (Kind::ChangedMeanwhile) is thrown. The lock is
// given back afterwards either way.
void replaceFile(WorkingState& state, EditHold& hold);

}  // namespace sheet
