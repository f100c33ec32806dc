/*
 * Rewrites BMP pictures as Sheet files. A picture either keeps its own colour table and indices,
 * or, when given a like sheet, has each pixel's colour mapped to an entry of that sheet's table.
 * NormalizeSheets reads each path, builds the sheet in the working buffer and stages it only when
 * the bytes would change; it tells what changed once EditFiles has committed the file.
 * normalizeRemedy and normalizeAdvice probe a file that is not yet a sheet to suggest the right
 * normalize command. A failed colour match names its first pixel and a next step.
 */
#include "sheet/normalize.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "sheet/edit_cycle.h"
#include "sheet/entry_counts.h"
#include "sheet/sample_sheet.h"
#include "sheet/sheet_check.h"
#include "sheet/sheet_error.h"
#include "sheet/sheet_layout.h"

namespace sheet {

namespace {

// The colour as #rrggbb.
std::string hexColour(std::uint32_t colour) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // The low byte is written first. For example, 0x00336699 gives "#996633".
    const std::uint8_t channels[] = {static_cast<std::uint8_t>(colour),
                                     static_cast<std::uint8_t>(colour >> 8),
                                     static_cast<std::uint8_t>(colour >> 16)};
    std::string text = "#";
    for (const std::uint8_t c : channels) {
        text += kDigits[c >> 4];
        text += kDigits[c & 0x0F];
    }
    return text;
}

// The entries that no pixel of the Sheet image `bytes` names, as "17-31, 48-255".
std::string unusedEntries(const std::vector<std::uint8_t>& bytes) {
    // Each run of entries that no pixel uses is written as "first-last", and a lone unused entry
    // is written on its own.
    const EntryCounts counts = CountEntries(bytes.data());
    std::string text;
    for (std::size_t e = 0; e < kEntryCount; ++e) {
        if (counts.sheet[e] != 0) {
            continue;
        }
        std::size_t last = e;
        while (last + 1 < kEntryCount && counts.sheet[last + 1] == 0) {
            ++last;
        }
        text += (text.empty() ? "" : ", ") + std::to_string(e);
        if (last > e) {
            text += "-" + std::to_string(last);
        }
        // Jumps to the end of the run, so the loop's increment lands on the next used entry.
        e = last;
    }
    return text.empty() ? "none" : text;
}

// What to do when `unmatched` pixels found no entry of the sheet `like`: a picture whose colours
// are mostly missing was saved from another sheet; a few new colours were painted in it. The
// entries no pixel uses are found by a command on like's file, or, for a sheet held only in
// memory, listed here, since no command could read it.
std::string unmatchedNextStep(std::size_t unmatched, const LikeSheet& like) {
    // When more than half of the pixels miss, the picture most likely comes from another sheet,
    // and new colours are not the cause.
    if (unmatched * 2 > kPixelDataSize) {
        return "Most of its colours are missing from " + like.name +
               ", so it was likely saved from another sheet: match it to that one instead";
    }
    // An empty file name marks a sheet held only in memory. Its unused entries are listed inline,
    // because no command could read them.
    const std::string where =
        like.file.empty()
            ? ": entries " + unusedEntries(like.bytes)
            : " (sheetpal-cli info --entries " + shellArgument(like.file) + " marks them with -)";
    return "Paint those pixels in colours that " + like.name +
           " holds, or first put the new colours into entries of " + like.name +
           " that no pixel uses" + where;
}

// Finds, for a colour, the entry of a Sheet's colour table that a pixel takes.
class ColourMatcher {
public:
    // Keeps each entry's display colour by index, and also (colour, entry) pairs sorted for a
    // binary search.
    explicit ColourMatcher(const std::uint8_t* sheet) {
        for (int e = 0; e < static_cast<int>(kEntryCount); ++e) {
            m_colours[static_cast<std::size_t>(e)] = displayColour(sheet + entryOffset(e));
            m_firstOf[static_cast<std::size_t>(e)] = {m_colours[static_cast<std::size_t>(e)], e};
        }
        // Sorted by colour and then entry, so that the first of equal colours is the lowest entry.
        std::sort(m_firstOf.begin(), m_firstOf.end());
    }

    // The entry for `colour` at the place where the sheet's pixel is `pixel`, or nothing.
    std::optional<std::uint8_t> match(std::uint32_t colour, std::uint8_t pixel) const {
        // The like sheet's own entry at this spot is tried first, then its palette, then the whole
        // table. A colour held by several entries therefore keeps the index the sheet already had,
        // and an unchanged picture rebuilds identical pixel bytes.
        if (m_colours[pixel] == colour) {
            return pixel;
        }
        const int first = pixelPalette(pixel) * kColoursPerPalette;
        for (int e = first; e < first + kColoursPerPalette; ++e) {
            if (m_colours[static_cast<std::size_t>(e)] == colour) {
                return static_cast<std::uint8_t>(e);
            }
        }
        // Entry numbers are never negative, so a search key of {colour, 0} finds the first pair of
        // that colour, which is its lowest entry.
        const auto found = std::lower_bound(m_firstOf.begin(), m_firstOf.end(),
                                            std::pair<std::uint32_t, int>{colour, 0});
        if (found != m_firstOf.end() && found->first == colour) {
            return static_cast<std::uint8_t>(found->second);
        }
        return std::nullopt;
    }

private:
    std::array<std::uint32_t, kEntryCount> m_colours{};
    std::array<std::pair<std::uint32_t, int>, kEntryCount> m_firstOf{};
};

// Fills the pixel data of out, counting the misses and keeping the first one found in reading
// order. The colour table is copied from like only when every pixel matched.
void matchColours(const std::string& name, const BmpPicture& picture, const LikeSheet& like,
                  std::uint8_t* out) {
    const ColourMatcher matcher(like.bytes.data());
    const std::uint8_t* likePixels = like.bytes.data() + kPixelDataOffset;
    std::uint8_t* pixels = out + kPixelDataOffset;
    std::size_t unmatched = 0;
    std::size_t first = 0;
    // Picture rows from the top, so that the first pixel reported is the first in reading order.
    for (int y = 0; y < kSheetHeight; ++y) {
        // The rows are stored bottom-up, so the y-th row from the top is stored row
        // kSheetHeight-1-y. The error message reverses this mapping to give the coordinates.
        const std::size_t row = kRowBytes * static_cast<std::size_t>(kSheetHeight - 1 - y);
        for (std::size_t x = 0; x < kRowBytes; ++x) {
            const std::size_t i = row + x;
            const std::uint32_t colour = picture.pixelColour(i);
            if (const auto entry = matcher.match(colour, likePixels[i])) {
                pixels[i] = *entry;
            } else if (unmatched++ == 0) {
                first = i;
            }
        }
    }
    if (unmatched > 0) {
        throw SheetError(
            name + ": " + std::to_string(unmatched) +
            (unmatched == 1 ? " pixel has" : " pixels have") + " a colour that no entry of " +
            like.name + " holds; the first, at x " + std::to_string(first % kRowBytes) + ", y " +
            std::to_string(kSheetHeight - 1 - first / kRowBytes) + " from the top, is " +
            hexColour(picture.pixelColour(first)) + ". " + unmatchedNextStep(unmatched, like));
    }
    // The indices now refer to like's entries, so like's colour table must come with them.
    std::memcpy(out + kColourTableOffset, like.bytes.data() + kColourTableOffset, kColourTableSize);
}

}  // namespace

LikeSheet readLikeSheet(FileLayer& files, const std::string& path) {
    // The like sheet's name and file are both set to the path it was read from.
    LikeSheet like{path, std::vector<std::uint8_t>(kSheetFileSize), path};
    std::uint64_t fileSize = 0;
    const std::size_t read =
        files.readFile(path, OpenMode::ReadOnly, like.bytes.data(), kSheetFileSize, &fileSize);
    requireReadSheet(path, like.bytes.data(), read, fileSize);
    return like;
}

void buildSheet(const std::string& name, const BmpPicture& picture, const LikeSheet* like,
                std::uint8_t* out) {
    // A truecolour picture without a like sheet has no indices to keep, so it is refused before
    // any byte of out is written.
    if (picture.truecolour() && like == nullptr) {
        throw SheetError(name + ": a " + std::to_string(picture.bitsPerPixel) +
                         "-bit truecolour picture has no colour indices; give the sheet it was "
                         "exported from with --like SHEET to match its colours to that sheet's");
    }
    writeSheetHeader(out);
    if (like != nullptr) {
        matchColours(name, picture, *like, out);
        return;
    }
    // Zeroing the table first leaves every entry past colourCount black, instead of holding stale
    // buffer bytes.
    std::memset(out + kColourTableOffset, 0, kColourTableSize);
    std::memcpy(out + kColourTableOffset, picture.colourTable.get(),
                picture.colourCount * kEntryBytes);
    std::memcpy(out + kPixelDataOffset, picture.indices.get(), kPixelDataSize);
}

std::string normalizeChange(const BmpPicture& picture, const LikeSheet* like) {
    std::string text = picture.layout();
    if (like != nullptr) {
        text += ", colours matched to " + like->name;
    }
    // For example, the picture's layout followed by ", colours matched to X -> sheet".
    return text + " -> sheet";
}

NormalizeRemedy normalizeRemedy(FileLayer& files, const std::string& path) {
    // Any read or parse failure yields None, as does a file that is already a sheet. Advice is
    // then left out, and the error is never replaced by a new one.
    try {
        const BitmapFile file = readBitmapFile(files, path, OpenMode::ReadOnly);
        if (!sheetProblem(file.bytes.get(), file.size)) {
            return NormalizeRemedy::None;
        }
        const BmpPicture picture = readBmp(path, file.bytes.get(), file.size);
        return picture.truecolour() ? NormalizeRemedy::NormalizeLike : NormalizeRemedy::Normalize;
    } catch (const SheetError&) {
        return NormalizeRemedy::None;
    }
}

std::string normalizeAdvice(FileLayer& files, const std::string& path) {
    switch (normalizeRemedy(files, path)) {
        case NormalizeRemedy::Normalize:
            // The advice begins with "; " and is added after the text of a problem.
            return "; sheetpal-cli normalize " + shellArgument(path) +
                   " rewrites it as one, keeping every pixel";
        case NormalizeRemedy::NormalizeLike:
            return "; sheetpal-cli normalize --like SHEET " + shellArgument(path) +
                   " rewrites it as one, matching its colours to those of SHEET, the sheet it "
                   "was saved from";
        case NormalizeRemedy::None:
            break;
    }
    return {};
}

void NormalizeSheets(WorkingState& state, const std::vector<std::string>& paths,
                     const LikeSheet* like, const NormalizeReport& done) {
    // What each staged file's rewrite changes, told once it is in place.
    std::map<std::string, std::string> changes;
    const auto stage = [&](const std::string& path) {
        state.SheetPath = path;
        const BitmapFile file = readBitmapFile(state.Files, path, OpenMode::ReadWrite);
        // A file that is already a sheet, with no like sheet given, is reported unchanged: empty
        // text and no error, and nothing is staged.
        const bool isSheet = !sheetProblem(file.bytes.get(), file.size).has_value();
        if (isSheet && like == nullptr) {
            done(path, std::string(), nullptr);
            return;
        }
        const BmpPicture picture = readBmp(path, file.bytes.get(), file.size);
        std::uint8_t* out = state.WorkBuffer.data();
        buildSheet(path, picture, like, out);
        // When the rebuilt bytes equal the file, the file is left alone, which avoids a needless
        // rewrite.
        if (isSheet && std::equal(out, out + kSheetFileSize, file.bytes.get())) {
            done(path, std::string(), nullptr);
            return;
        }
        // Only files that are staged get an entry in changes, and the reporter reads that entry
        // after the file's commit.
        state.Files.stageFile(path, out, kSheetFileSize);
        changes[path] = normalizeChange(picture, like);
    };
    EditFiles(state, paths, stage, [&](const std::string& path, const SheetError* error) {
        // A failed file gets empty change text together with its error.
        done(path, error == nullptr ? changes[path] : std::string(), error);
    });
}

}  // namespace sheet
