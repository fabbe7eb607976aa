// The loops that draw the display's constant labels, and their texts, made when compiling:
// every label but the tapes' readouts has a value fixed by its loop's counter.
#pragma once

#include "raster/label_text.h"

#include <cstdint>

// The pitch scale's labels are the counter itself, -90 to 90.
inline constexpr CountedLoop PitchScaleLoop{-90, 100, 30};
// Each tape's labels -i, 360 down to -10.
inline constexpr CountedLoop TapeLoop{-360, 20, 10};
inline constexpr CountedLoop HeadingLoop{-370, 15, 5};
inline constexpr CountedLoop VerticalSpeedLoop{-150, 151, 5};

// Counters beyond a full circle show the heading they wrap to.
constexpr std::int32_t WrapHeadingCounter(std::int32_t i) {
    if (i > 0)
        return i - 360;
    if (i < -360)
        return i + 360;
    return i;
}

inline constexpr auto PitchScaleLabels =
    LabelTable<PitchScaleLoop>([](std::int32_t i) { return i; });
inline constexpr auto TapeLabels = LabelTable<TapeLoop>([](std::int32_t i) { return -i; });
inline constexpr auto HeadingLabels =
    LabelTable<HeadingLoop>([](std::int32_t i) { return -WrapHeadingCounter(i); });
inline constexpr auto VerticalSpeedLabels =
    LabelTable<VerticalSpeedLoop>([](std::int32_t i) { return -i * 100; });

static_assert(AllFit(PitchScaleLabels) && AllFit(TapeLabels) && AllFit(HeadingLabels) &&
              AllFit(VerticalSpeedLabels));
static_assert(PitchScaleLabels.size() == 7 && TapeLabels.size() == 38 &&
              HeadingLabels.size() == 77 && VerticalSpeedLabels.size() == 61);
