// The fixed pitch scale beside the horizon: labels from -90 to 90.
#pragma once

#include "raster/pen.h"

void DrawPitchScale(const Pen& pen);
