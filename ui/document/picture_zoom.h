#pragma once

#include <algorithm>

// The whole-number zooms at which a sheet's picture is shown, shared by the window's view and the
// variant board's tiles: each picture pixel covers zoom x zoom pixels, from 1:1 up to eight times.
namespace ui {

inline constexpr int kMinPictureZoom = 1;
inline constexpr int kMaxPictureZoom = 8;

// `zoom` limited to the zooms a picture is shown at.
inline int pictureZoomOf(int zoom) {
    return std::clamp(zoom, kMinPictureZoom, kMaxPictureZoom);
}

}  // namespace ui
