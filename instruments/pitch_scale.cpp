#include "instruments/pitch_scale.h"

#include "instruments/label_tables.h"
#include "raster/text.h"
#include "window/display_geometry.h"

namespace {

constexpr std::int32_t PitchScaleColumn = 90;

} // namespace

// Each label stands as many rows from the label row as its value.
void DrawPitchScale(const Pen& pen) {
    std::size_t pass = 0;
    for (std::int32_t value = PitchScaleLoop.first; value < PitchScaleLoop.end;
         value += PitchScaleLoop.step)
        DrawConstantLabel(pen, &LargeFont, PitchScaleColumn, value + LabelRow,
                          PitchScaleLabels[pass++]);
}
