// "%.2f" of a double by integer arithmetic on its bits: the run-time's floating-point
// formatting is most of a DLL's size and is not needed for two decimals.
#pragma once

// The longest text: "-" and the 309 digits of the largest double, ".", two decimals.
constexpr int LongestFixedTwoPlaces = 1 + 309 + 3;

// Writes the value with two decimals, correctly rounded (an exact half goes to the even
// digit), as the C99 printf and std::to_chars do: "-" for a negative sign, -0.0 and negative
// values that round to zero included; "inf", "-inf", "nan" and "-nan" for the others.
// Returns the end of the text; no NUL is written.
char* AppendFixedTwoPlaces(char* out, double value);
