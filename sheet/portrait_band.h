#pragma once

#include <cstdint>

// Which layout a Sheet's portrait band is in, as far as its pixels tell. The edits never ask (a
// layout move moves whatever rows are there); the release does, since it cuts the _P files from
// the old layout's place whatever the sheet holds.
namespace sheet {

// Whether the Sheet image `bytes` (126006 bytes) clearly holds its portrait band in the new
// layout: the new band (stored rows 0-31) holds a portrait alone, some pixel of its portrait block
// not colour 0 and every pixel of the band outside the block colour 0, while the old band (rows
// 200-231) does not. A sheet whose bands tell nothing either way counts as the old layout.
bool PortraitBandInNewLayout(const std::uint8_t* bytes);

// What every report of the release's files says of such a sheet.
inline constexpr const char* kNewLayoutPortraitText =
    "the portrait band is in the new layout: the release cuts _P files from the old layout's "
    "place, so they will not show the portrait";

}  // namespace sheet
