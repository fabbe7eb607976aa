/*
 * Builds the line in a stack buffer, each append starting where the last ended, and writes it with
 * one call.
 */
#include "instruments/diagnostic_line.h"

#include "instruments/fixed_two_places.h"

#include <cstdio>

void WriteDiagnosticLine(double startX, double endX, double startY, double endY, double m) {
    // The separators, "m=" and the line break take seven of the eight extra bytes; no NUL is
    // needed.
    char line[5 * LongestFixedTwoPlaces + 8];
    char* out = AppendFixedTwoPlaces(line, startX);
    *out++ = ' ';
    out = AppendFixedTwoPlaces(out, endX);
    *out++ = ' ';
    out = AppendFixedTwoPlaces(out, startY);
    *out++ = ' ';
    out = AppendFixedTwoPlaces(out, endY);
    *out++ = ' ';
    *out++ = 'm';
    *out++ = '=';
    out = AppendFixedTwoPlaces(out, m);
    *out++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(out - line), stdout);
}
