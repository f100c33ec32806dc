#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "sheet/colour_space.h"
#include "sheet/rgb.h"

// Colours as people with a colour vision deficiency see them, after Machado, Oliveira and
// Fernandes (2009): one 3 x 3 matrix on linear sRGB per deficiency and severity.
namespace sheet {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

// Every vision, in the order the reports list them.
inline constexpr std::array<Vision, 4> kVisions = {Vision::Normal, Vision::Protanopia,
                                                   Vision::Deuteranopia, Vision::Tritanopia};

// The severity of a whole dichromacy; 0 is normal vision. The published matrices are for 0 to 1
// in steps of kSeverityStep.
inline constexpr double kFullSeverity = 1.0;
inline constexpr double kSeverityStep = 0.1;

// "normal", "protanopia", "deuteranopia" or "tritanopia".
const char* visionName(Vision vision);
// The vision of that name, or nothing.
std::optional<Vision> visionNamed(std::string_view name);
// The deficiency of `vision` below a whole dichromacy: "protanomaly", "deuteranomaly" or
// "tritanomaly"; "normal" for normal vision.
const char* anomalyName(Vision vision);
// A severity (0-1) as the whole percent the board and the reports show it.
int severityPercent(double severity);
// The vision at `severity` in words: "deuteranopia" for a whole dichromacy, "deuteranomaly at
// 87 %" below it, and "normal" for normal vision or any vision at severity 0.
std::string visionText(Vision vision, double severity);

// Rows of a matrix that takes linear red, green and blue to what the vision sees of them.
using VisionMatrix = std::array<std::array<double, 3>, 3>;

// The matrix of `vision` at `severity` (limited to 0-1): the published matrix of the nearest
// step below and above, interpolated linearly between them. Normal vision, and every vision at
// severity 0, is the identity.
VisionMatrix visionMatrix(Vision vision, double severity);

// A linear colour as the matrix sees it, before any limit: channels may fall below 0 or rise
// above 1. The distances between variants are taken on this, since limiting each channel merges
// colours that the model keeps apart.
LinearRgb simulatedLinear(const VisionMatrix& matrix, const LinearRgb& colour);

// A linear colour as the matrix sees it, each channel then limited to 0-1: what is drawn.
LinearRgb seenLinear(const VisionMatrix& matrix, const LinearRgb& colour);

// An 8-bit colour as the matrix sees it: decoded, multiplied, limited and encoded again.
Rgb seenColour(const VisionMatrix& matrix, Rgb colour);

}  // namespace sheet
