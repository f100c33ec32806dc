#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sheet/bmp_reader.h"
#include "sheet/working_state.h"

namespace sheet {

class SheetError;

// The Sheet to match colours against: its whole bytes, its name for messages, and the path of
// the file that holds these bytes, for the commands a message offers; empty, as it is unless
// given, for a sheet held only in memory (the sheet as the window had it before another
// program saved over it).
struct LikeSheet {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string file = {};
};

// Reads the file at `path` as the sheet to match colours against; throws SheetError naming it
// unless it is a Sheet.
LikeSheet readLikeSheet(FileLayer& files, const std::string& path);

// Writes the Sheet that `picture` (read from `name`) makes into `out` (kSheetFileSize bytes):
// the header a new Sheet gets, and either every pixel's own index with the picture's colour table
// padded with zero entries to 256, or, with `like`, each pixel matched by colour to an entry of
// like's colour table, which it takes as well. Matching tries like's index at the same place,
// then the first entry of like's palette there, then the first entry of the whole table. Throws
// SheetError naming `name` for a truecolour picture without `like` and for pixels whose colour no
// entry has, with their number and the first one's place and colour.
void buildSheet(const std::string& name, const BmpPicture& picture, const LikeSheet* like,
                std::uint8_t* out);

// What a rewrite of `picture` changes, as "124-byte header, 200 colours, RLE8 -> sheet".
std::string normalizeChange(const BmpPicture& picture, const LikeSheet* like);

// What normalize can do for the file at `path`: nothing (it is a Sheet already, or no bitmap
// normalize reads), rewrite it keeping every pixel, or rewrite it with its colours matched to a
// sheet's (truecolour). A file that cannot be read is one it can do nothing for.
enum class NormalizeRemedy { None, Normalize, NormalizeLike };
NormalizeRemedy normalizeRemedy(FileLayer& files, const std::string& path);

// The command line's way out of the refusal of a file that is no Sheet, to follow the refusal:
// "; sheetpal-cli normalize FILE rewrites it as one, keeping every pixel" (with --like SHEET for
// truecolour), or nothing when normalize cannot help. The window names its own button instead.
std::string normalizeAdvice(FileLayer& files, const std::string& path);

// How one file of NormalizeSheets() ended: its new bytes in place (`change` says what changed),
// left as it was because it is a Sheet already (`change` empty), or stopped by `error`.
using NormalizeReport = std::function<void(const std::string& path, const std::string& change,
                                           const SheetError* error)>;

// Rewrites each file of `paths` as a Sheet, as buildSheet() does, in one batch with the safe
// write of EditSheets(). Without `like` a file that is a Sheet already is left byte for byte;
// with it, a file is left only when matching changes none of its bytes.
void NormalizeSheets(WorkingState& state, const std::vector<std::string>& paths,
                     const LikeSheet* like, const NormalizeReport& done);

}  // namespace sheet
