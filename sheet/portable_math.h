#pragma once

// The transcendental functions of the colour conversions, computed with IEEE additions,
// multiplications, divisions and square roots only, so that every platform gets the same bits
// from the same input: the mathematical libraries of glibc and of Windows differ in the last bit,
// and one bit is enough to turn a search another way. Each is within a few units in the last place
// of the exact value.
namespace sheet::portable {

// The real cube root, keeping the sign; zero, infinities and NaN as they are.
double cbrt(double x);

// e to the power x, and the natural logarithm of x > 0 (NaN below 0, minus infinity at 0).
double exp(double x);
double log(double x);

// base to the power exponent, for base >= 0.
double pow(double base, double exponent);

// The sine and cosine of an angle given in degrees.
double sinDegrees(double degrees);
double cosDegrees(double degrees);

// The angle of the point (x, y) in degrees, -180 to 180; 0 at the origin.
double atan2Degrees(double y, double x);

// The length of (x, y), for values far from overflow.
double hypot(double x, double y);

}  // namespace sheet::portable
