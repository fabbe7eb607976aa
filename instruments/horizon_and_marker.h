// The horizon line, as UpdateHorizon last clipped it, and the pitch marker beside it.
#pragma once

#include "instruments/instrument_model.h"
#include "raster/pen.h"

#include <cstdint>

// The model's segment and pitch offset are measured from centreRow.
void DrawHorizonAndMarker(const Pen& pen, std::int32_t centreRow, const InstrumentModel& model);
