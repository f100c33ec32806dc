/*
 * Builds a colour-vision matrix for a deficiency and severity by interpolating linearly between
 * eleven tabulated matrices, applies it to linear sRGB, and names visions for reports.
 * visionMatrix picks a table through stepsOf and falls back to the identity for normal vision.
 * simulatedLinear multiplies by the matrix, seenLinear then limits the result to 0-1, and
 * seenColour wraps both between the 8-bit decode and encode of colour_space. visionText builds its
 * phrase from visionName, anomalyName and severityPercent, and visionNamed reverses visionName
 * over kVisions.
 */
#include "sheet/colour_vision.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sheet {

namespace {

// One matrix per severity step, so index i holds severity i × kSeverityStep, from 0.0 at index 0
// to the whole dichromacy at index 10.
constexpr std::size_t kSteps = 11;
// Scales a 0-1 severity to the percent shown in text.
constexpr double kPercent = 100.0;
using MatrixSteps = std::array<VisionMatrix, kSteps>;

// The simulation matrices of Machado, Oliveira and Fernandes (2009), as the authors published
// them for severities 0.0, 0.1, ..., 1.0 (six decimals).
constexpr MatrixSteps kProtanopia = {{
    {{{1.000000, 0.000000, -0.000000},
      {0.000000, 1.000000, 0.000000},
      {-0.000000, -0.000000, 1.000000}}},
    {{{0.856167, 0.182038, -0.038205},
      {0.029342, 0.955115, 0.015544},
      {-0.002880, -0.001563, 1.004443}}},
    {{{0.734766, 0.334872, -0.069637},
      {0.051840, 0.919198, 0.028963},
      {-0.004928, -0.004209, 1.009137}}},
    {{{0.630323, 0.465641, -0.095964},
      {0.069181, 0.890046, 0.040773},
      {-0.006308, -0.007724, 1.014032}}},
    {{{0.539009, 0.579343, -0.118352},
      {0.082546, 0.866121, 0.051332},
      {-0.007136, -0.011959, 1.019095}}},
    {{{0.458064, 0.679578, -0.137642},
      {0.092785, 0.846313, 0.060902},
      {-0.007494, -0.016807, 1.024301}}},
    {{{0.385450, 0.769005, -0.154455},
      {0.100526, 0.829802, 0.069673},
      {-0.007442, -0.022190, 1.029632}}},
    {{{0.319627, 0.849633, -0.169261},
      {0.106241, 0.815969, 0.077790},
      {-0.007025, -0.028051, 1.035076}}},
    {{{0.259411, 0.923008, -0.182420},
      {0.110296, 0.804340, 0.085364},
      {-0.006276, -0.034346, 1.040622}}},
    {{{0.203876, 0.990338, -0.194214},
      {0.112975, 0.794542, 0.092483},
      {-0.005222, -0.041043, 1.046265}}},
    {{{0.152286, 1.052583, -0.204868},
      {0.114503, 0.786281, 0.099216},
      {-0.003882, -0.048116, 1.051998}}},
}};

// Same layout as kProtanopia: index i is severity i × kSeverityStep, and index 0 is the identity.
constexpr MatrixSteps kDeuteranopia = {{
    {{{1.000000, 0.000000, -0.000000},
      {0.000000, 1.000000, 0.000000},
      {-0.000000, -0.000000, 1.000000}}},
    {{{0.866435, 0.177704, -0.044139},
      {0.049567, 0.939063, 0.011370},
      {-0.003453, 0.007233, 0.996220}}},
    {{{0.760729, 0.319078, -0.079807},
      {0.090568, 0.889315, 0.020117},
      {-0.006027, 0.013325, 0.992702}}},
    {{{0.675425, 0.433850, -0.109275},
      {0.125303, 0.847755, 0.026942},
      {-0.007950, 0.018572, 0.989378}}},
    {{{0.605511, 0.528560, -0.134071},
      {0.155318, 0.812366, 0.032316},
      {-0.009376, 0.023176, 0.986200}}},
    {{{0.547494, 0.607765, -0.155259},
      {0.181692, 0.781742, 0.036566},
      {-0.010410, 0.027275, 0.983136}}},
    {{{0.498864, 0.674741, -0.173604},
      {0.205199, 0.754872, 0.039929},
      {-0.011131, 0.030969, 0.980162}}},
    {{{0.457771, 0.731899, -0.189670},
      {0.226409, 0.731012, 0.042579},
      {-0.011595, 0.034333, 0.977261}}},
    {{{0.422823, 0.781057, -0.203881},
      {0.245752, 0.709602, 0.044646},
      {-0.011843, 0.037423, 0.974421}}},
    {{{0.392952, 0.823610, -0.216562},
      {0.263559, 0.690210, 0.046232},
      {-0.011910, 0.040281, 0.971630}}},
    {{{0.367322, 0.860646, -0.227968},
      {0.280085, 0.672501, 0.047413},
      {-0.011820, 0.042940, 0.968881}}},
}};

// Same layout as the two tables above.
constexpr MatrixSteps kTritanopia = {{
    {{{1.000000, 0.000000, -0.000000},
      {0.000000, 1.000000, 0.000000},
      {-0.000000, -0.000000, 1.000000}}},
    {{{0.926670, 0.092514, -0.019184},
      {0.021191, 0.964503, 0.014306},
      {0.008437, 0.054813, 0.936750}}},
    {{{0.895720, 0.133330, -0.029050},
      {0.029997, 0.945400, 0.024603},
      {0.013027, 0.104707, 0.882266}}},
    {{{0.905871, 0.127791, -0.033662},
      {0.026856, 0.941251, 0.031893},
      {0.013410, 0.148296, 0.838294}}},
    {{{0.948035, 0.089490, -0.037526},
      {0.014364, 0.946792, 0.038844},
      {0.010853, 0.193991, 0.795156}}},
    {{{1.017277, 0.027029, -0.044306},
      {-0.006113, 0.958479, 0.047634},
      {0.006379, 0.248708, 0.744913}}},
    {{{1.104996, -0.046633, -0.058363},
      {-0.032137, 0.971635, 0.060503},
      {0.001336, 0.317922, 0.680742}}},
    {{{1.193214, -0.109812, -0.083402},
      {-0.058496, 0.979410, 0.079086},
      {-0.002346, 0.403492, 0.598854}}},
    {{{1.257728, -0.139648, -0.118081},
      {-0.078003, 0.975409, 0.102594},
      {-0.003316, 0.501214, 0.502102}}},
    {{{1.278864, -0.125333, -0.153531},
      {-0.084748, 0.957674, 0.127074},
      {-0.000989, 0.601151, 0.399838}}},
    {{{1.255528, -0.076749, -0.178779},
      {-0.078411, 0.930809, 0.147602},
      {0.004733, 0.691367, 0.303900}}},
}};

// Returned for normal vision, where no table applies; it leaves every linear colour unchanged.
constexpr VisionMatrix kIdentity = {{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}};

// The table of a deficiency, or nullptr for normal vision, which visionMatrix turns into
// kIdentity.
const MatrixSteps* stepsOf(Vision vision) {
    switch (vision) {
        case Vision::Protanopia:
            return &kProtanopia;
        case Vision::Deuteranopia:
            return &kDeuteranopia;
        case Vision::Tritanopia:
            return &kTritanopia;
        case Vision::Normal:
            break;
    }
    return nullptr;
}

}  // namespace

const char* visionName(Vision vision) {
    switch (vision) {
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
        case Vision::Normal:
            break;
    }
    // Normal leaves the switch and ends here, as does any value outside the four enumerators.
    return "normal";
}

const char* anomalyName(Vision vision) {
    switch (vision) {
        case Vision::Protanopia:
            return "protanomaly";
        case Vision::Deuteranopia:
            return "deuteranomaly";
        case Vision::Tritanopia:
            return "tritanomaly";
        case Vision::Normal:
            break;
    }
    return "normal";
}

// lround rounds halves away from zero: 0.875 gives 87.5 and so 88, and 0.87 gives 87.
int severityPercent(double severity) {
    return static_cast<int>(std::lround(severity * kPercent));
}

std::string visionText(Vision vision, double severity) {
    // The negated comparison also sends NaN and negative severities here, since they compare false
    // with > 0.
    if (vision == Vision::Normal || !(severity > 0)) {
        return visionName(Vision::Normal);
    }
    // Severities above 1 also give the plain dichromacy name.
    if (severity >= kFullSeverity) {
        return visionName(vision);
    }
    // Example: deuteranopia at 0.87 gives "deuteranomaly at 87 %".
    return std::string(anomalyName(vision)) + " at " + std::to_string(severityPercent(severity)) +
           " %";
}

std::optional<Vision> visionNamed(std::string_view name) {
    // Exact, case-sensitive match against the four visionName strings; anomaly names such as
    // "protanomaly" give nothing.
    for (const Vision vision : kVisions) {
        if (name == visionName(vision)) {
            return vision;
        }
    }
    return std::nullopt;
}

VisionMatrix visionMatrix(Vision vision, double severity) {
    const MatrixSteps* steps = stepsOf(vision);
    if (steps == nullptr) {
        return kIdentity;
    }
    // A value that is not a number counts as no deficiency at all.
    const double limited = std::isnan(severity) ? 0.0 : std::clamp(severity, 0.0, kFullSeverity);
    // Position on the table's index scale: 0.87 gives 8.7. The division can land just below a
    // whole step, as 0.3 / 0.1 gives 2.9999999999999996, which interpolates from step 2 with t
    // almost 1.
    const double position = limited / kSeverityStep;
    // Capping at kSteps - 2 keeps below + 1 inside the table: at severity 1, position 10 is capped
    // to 9 and gets t = 1, which yields step 10 exactly.
    const auto below = std::min(static_cast<std::size_t>(std::floor(position)), kSteps - 2);
    // The fraction of the way from step below to step below + 1; for 0.87, below is 8 and t is
    // 0.7.
    const double t = position - static_cast<double>(below);
    const VisionMatrix& low = (*steps)[below];
    const VisionMatrix& high = (*steps)[below + 1];
    VisionMatrix matrix{};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            // Each entry moves along its own straight line, so at t 0.7 it is 30 % of the low
            // value plus 70 % of the high one.
            matrix[row][column] = low[row][column] + t * (high[row][column] - low[row][column]);
        }
    }
    return matrix;
}

LinearRgb simulatedLinear(const VisionMatrix& m, const LinearRgb& c) {
    // Each output channel is the dot product of one matrix row with the input's red, green and
    // blue.
    const auto channel = [&](std::size_t row) {
        return m[row][0] * c.red + m[row][1] * c.green + m[row][2] * c.blue;
    };
    return {channel(0), channel(1), channel(2)};
}

LinearRgb seenLinear(const VisionMatrix& m, const LinearRgb& c) {
    const LinearRgb seen = simulatedLinear(m, c);
    // Limited only after the full product, so each channel mixes the unlimited inputs.
    return {std::clamp(seen.red, 0.0, 1.0), std::clamp(seen.green, 0.0, 1.0),
            std::clamp(seen.blue, 0.0, 1.0)};
}

Rgb seenColour(const VisionMatrix& matrix, Rgb colour) {
    // The matrices act on linear light, so the colour is decoded first; rgbOf then gets the 0-1
    // channels that seenLinear guarantees.
    return rgbOf(seenLinear(matrix, linearOf(colour)));
}

}  // namespace sheet
