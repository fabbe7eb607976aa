#include "instruments/diagnostic_line.h"

#include <charconv>
#include <cstdio>

namespace {

// "%.2f" of the largest double has 309 digits before the point.
constexpr int LongestValue = 320;

char* AppendFixed2(char* out, char* limit, double value) {
    return std::to_chars(out, limit, value, std::chars_format::fixed, 2).ptr;
}

} // namespace

void WriteDiagnosticLine(double startX, double endX, double startY, double endY, double m) {
    char line[5 * LongestValue + 8];
    char* const limit = line + sizeof line;
    char* out = AppendFixed2(line, limit, startX);
    *out++ = ' ';
    out = AppendFixed2(out, limit, endX);
    *out++ = ' ';
    out = AppendFixed2(out, limit, startY);
    *out++ = ' ';
    out = AppendFixed2(out, limit, endY);
    *out++ = ' ';
    *out++ = 'm';
    *out++ = '=';
    out = AppendFixed2(out, limit, m);
    *out++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(out - line), stdout);
}
