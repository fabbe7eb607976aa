// The heading scale along the top edge and the vertical-speed scale near the bottom.
#pragma once

#include "raster/frame_buffer.h"

void DrawHeadingScale(FrameBuffer* frame);
void DrawVerticalSpeedScale(FrameBuffer* frame);
