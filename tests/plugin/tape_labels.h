// A tape's 38 labels in drawing order, "360" down to "-10", all in the large font.
#pragma once

#include "instrument_frame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orbtest {

// Each label at the row rowOf gives for its offset: -360 for "360" up to 10 for "-10".
template <typename RowOf> std::vector<Text> TapeLabels(std::int32_t x, RowOf rowOf) {
    std::vector<Text> labels;
    for (int i = -360; i <= 10; i += 10)
        labels.push_back({Font::Large, x, rowOf(i), std::to_string(-i)});
    return labels;
}

} // namespace orbtest
