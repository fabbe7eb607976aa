// The heading scale along the top edge and the vertical-speed scale near the bottom.
#pragma once

#include "raster/pen.h"

// Each takes its value as the model's scaling for it left it.
void DrawHeadingScale(const Pen& pen, float heading);
void DrawVerticalSpeedScale(const Pen& pen, float verticalSpeed);
