#pragma once

#include <array>
#include <cmath>

// The simulation matrices of Machado, Oliveira and Fernandes (2009) that the suites check
// against, typed from the paper's table: rows red, green, blue of the output, columns the linear
// red, green and blue of the input. And the sRGB transfer curve, from IEC 61966-2-1.
namespace machado {

using Matrix = std::array<std::array<double, 3>, 3>;

// Normal vision, which changes nothing.
inline constexpr Matrix kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Severity 1.0, the whole dichromacies.
inline constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                        {0.114503, 0.786281, 0.099216},
                                        {-0.003882, -0.048116, 1.051998}}};
inline constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                          {0.280085, 0.672501, 0.047413},
                                          {-0.011820, 0.042940, 0.968881}}};
inline constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                        {-0.078411, 0.930809, 0.147602},
                                        {0.004733, 0.691367, 0.303900}}};

// Deuteranomaly at severities 0.5 and 0.6, for the interpolation between steps.
inline constexpr Matrix kDeuteranomaly05 = {{{0.547494, 0.607765, -0.155259},
                                             {0.181692, 0.781742, 0.036566},
                                             {-0.010410, 0.027275, 0.983136}}};
inline constexpr Matrix kDeuteranomaly06 = {{{0.498864, 0.674741, -0.173604},
                                             {0.205199, 0.754872, 0.039929},
                                             {-0.011131, 0.030969, 0.980162}}};

inline double decoded(int value) {
    const double v = value / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

inline double encoded(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// A colour (red, green, blue, 0-255) as `m` sees it, in linear light: decoded, multiplied and
// each channel limited to 0-1.
inline std::array<double, 3> seen(const Matrix& m, int red, int green, int blue) {
    const double in[3] = {decoded(red), decoded(green), decoded(blue)};
    std::array<double, 3> out{};
    for (int row = 0; row < 3; ++row) {
        const double v = m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2];
        out[row] = v < 0 ? 0 : v > 1 ? 1 : v;
    }
    return out;
}

// The same before the limit: the matrix's own result, channels below 0 or above 1 as they are.
inline std::array<double, 3> simulated(const Matrix& m, int red, int green, int blue) {
    const double in[3] = {decoded(red), decoded(green), decoded(blue)};
    std::array<double, 3> out{};
    for (int row = 0; row < 3; ++row) {
        out[row] = m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2];
    }
    return out;
}

}  // namespace machado
