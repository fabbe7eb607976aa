// The centre cross of the display, open in the middle for the horizon and the other layers.
#pragma once

#include "raster/frame_buffer.h"

void DrawReticle(FrameBuffer* frame);
