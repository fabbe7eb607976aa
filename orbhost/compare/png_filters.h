// PNG's row filters undone: each byte of a row is stored as its difference from a guess
// made of the bytes to its left, above it, or both.
#pragma once

#include <cstddef>
#include <span>

namespace orbhost {

// Undoes filter type filter (0 none, 1 sub, 2 up, 3 average, 4 Paeth) on row in place,
// given the row above as it was before filtering (zeros for a pass's first row) and the
// bytes of a pixel (at least 1). False for a type that is none of these.
bool Unfilter(int filter, std::span<unsigned char> row, std::span<const unsigned char> above,
              std::size_t bytesPerPixel);

} // namespace orbhost
