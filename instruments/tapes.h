// The airspeed and height tapes: runs of labels that slide down the display's sides.
#pragma once

#include "raster/frame_buffer.h"

void DrawAirspeedTape(FrameBuffer* frame);
void DrawHeightTape(FrameBuffer* frame);
