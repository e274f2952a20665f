#pragma once
#include <string_view>

namespace kestra {

// a - floor(a / m) * m: in [0, m) for positive m.
double PositiveModulo(double a, double m);
// Halves round away from zero: 2.5 -> 3, -2.5 -> -3.
int RoundHalfAway(double x);
int RoundHalfAway(float x);
// Signed turn in whole degrees, [-180, 180], from a to b; clockwise positive.
int AngleDifference(double a, double b);
double IntegerPart(double x);
double FractionPart(double x);
// ddmm.mmmm (already signed by hemisphere) to radians.
double NmeaToRadians(double v);
// The leading number of a text as "%lf" / "%d" read it (blanks skipped, trailing text
// ignored); 0 when there is none.
double ParseDouble(std::string_view text);
int ParseInt(std::string_view text);
// As ParseInt / ParseDouble, but say whether a number was there at all.
bool TryParseInt(std::string_view text, int& value);
bool TryParseDouble(std::string_view text, double& value);

}  // namespace kestra
