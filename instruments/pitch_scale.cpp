#include "instruments/pitch_scale.h"

#include "raster/text.h"
#include "window/display_geometry.h"

namespace {

constexpr std::int32_t PitchScaleColumn = 90;

} // namespace

// Each label stands as many rows from the label row as its value.
void DrawPitchScale(const Pen& pen) {
    for (std::int32_t value = -90; value < 100; value += 30)
        DrawNumber(pen, &LargeFont, PitchScaleColumn, value + LabelRow, value);
}
