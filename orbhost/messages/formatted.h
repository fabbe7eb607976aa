// A message's text with its figures in it, as printf writes them, for a line that Warn
// prints.
#pragma once

#include <string>

namespace orbhost {

std::string Formatted(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

} // namespace orbhost
