#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "sheet/sheet_layout.h"

namespace sheet {

// One change of a whole Sheet image's bytes: what an edit writes to the file and what a preview
// shows, made by the same factory. The change works in place on the bytes it is given; the band
// moves borrow scratch space of one portrait band for the rows they set aside.
class SheetEdit {
public:
    using Scratch = std::span<std::uint8_t, kBandBytes>;
    using Pass = std::function<void(std::span<std::uint8_t> sheet, Scratch scratch)>;

    explicit SheetEdit(Pass pass) : m_pass(std::move(pass)) {}

    // Changes `sheet`, the kSheetFileSize bytes of a Sheet image from the file's offset 0, using
    // `scratch`; throws SheetError before any byte changes when `sheet` is not that long.
    void apply(std::span<std::uint8_t> sheet, Scratch scratch) const;
    // The same with scratch space of its own.
    void apply(std::span<std::uint8_t> sheet) const;

private:
    Pass m_pass;
};

}  // namespace sheet
