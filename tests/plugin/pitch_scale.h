// The pitch scale's seven labels: fixed, whatever the attitude, from -90 at the top.
#pragma once

#include "instrument_frame.h"

#include <vector>

namespace orbtest {

inline const std::vector<Text> PitchScale = {
    {Font::Large, 90, 3, "-90"}, {Font::Large, 90, 33, "-60"}, {Font::Large, 90, 63, "-30"},
    {Font::Large, 90, 93, "0"},  {Font::Large, 90, 123, "30"}, {Font::Large, 90, 153, "60"},
    {Font::Large, 90, 183, "90"}};

} // namespace orbtest
