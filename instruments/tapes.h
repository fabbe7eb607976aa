// The airspeed and height tapes: runs of labels that slide down the display's sides.
#pragma once

#include "raster/pen.h"

#include <cstdint>

// Each takes its value already in the tape's units; the tick marks centreRow.
void DrawAirspeedTape(const Pen& pen, std::int32_t centreRow, float knots);
void DrawHeightTape(const Pen& pen, std::int32_t centreRow, float hundredsOfFeet);
