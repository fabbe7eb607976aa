// The centre cross of the display, open in the middle for the horizon and the other layers.
#pragma once

#include "raster/pen.h"

#include <cstdint>

void DrawReticle(const Pen& pen, std::int32_t centreRow);
