#include "orbhost/compare/png_filters.h"

#include <cstdlib>

namespace orbhost {

namespace {

// Of left, above and upper left, the one nearest to left + above - upper left.
int Paeth(int left, int above, int upperLeft) {
    const int guess = left + above - upperLeft;
    const int toLeft = std::abs(guess - left);
    const int toAbove = std::abs(guess - above);
    const int toUpperLeft = std::abs(guess - upperLeft);
    if (toLeft <= toAbove && toLeft <= toUpperLeft)
        return left;
    return toAbove <= toUpperLeft ? above : upperLeft;
}

} // namespace

bool Unfilter(int filter, std::span<unsigned char> row, std::span<const unsigned char> above,
              std::size_t bytesPerPixel) {
    if (filter < 0 || filter > 4)
        return false;
    // A loop for each filter, the first pixel's bytes apart (nothing to their left): the
    // pictures compared are large, and one loop with a choice inside it was twice as slow.
    const std::size_t size = row.size();
    const std::size_t first = bytesPerPixel < size ? bytesPerPixel : size;
    const auto add = [&](std::size_t i, int guess) {
        row[i] = static_cast<unsigned char>(row[i] + guess);
    };
    switch (filter) {
    case 1:
        for (std::size_t i = first; i < size; ++i)
            add(i, row[i - bytesPerPixel]);
        break;
    case 2:
        for (std::size_t i = 0; i < size; ++i)
            add(i, above[i]);
        break;
    case 3:
        for (std::size_t i = 0; i < first; ++i)
            add(i, above[i] / 2);
        for (std::size_t i = first; i < size; ++i)
            add(i, (row[i - bytesPerPixel] + above[i]) / 2);
        break;
    case 4:
        // With nothing to the left, Paeth's guess is the byte above.
        for (std::size_t i = 0; i < first; ++i)
            add(i, above[i]);
        for (std::size_t i = first; i < size; ++i)
            add(i, Paeth(row[i - bytesPerPixel], above[i], above[i - bytesPerPixel]));
        break;
    default:
        break;
    }
    return true;
}

} // namespace orbhost
