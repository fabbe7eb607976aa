// The horizon line with its pitch marker, and the fixed pitch scale beside it.
#pragma once

#include "raster/frame_buffer.h"

// Updates the horizon and draws the line and marker when any of it is visible.
void DrawHorizonLayer(FrameBuffer* frame);

void DrawPitchScale(FrameBuffer* frame);
