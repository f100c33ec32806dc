#pragma once

#include <cstdint>

#include "sheet/rgb.h"
#include "sheet/sheet_layout.h"

// The one way to a colour-table entry's colour: its four bytes are blue, green, red, reserved.
namespace sheet {

// The red, green and blue of the entry whose four bytes start at `entry`.
constexpr Rgb entryRgb(const std::uint8_t* entry) {
    return {entry[kRedByte], entry[kGreenByte], entry[kBlueByte]};
}

// Sets the blue, green and red bytes of the entry at `entry`; the reserved byte stays.
constexpr void setEntryRgb(std::uint8_t* entry, Rgb colour) {
    entry[kBlueByte] = colour.blue;
    entry[kGreenByte] = colour.green;
    entry[kRedByte] = colour.red;
}

}  // namespace sheet
