/*
 * Draws the shared instrument model's horizon and pitch marker in the current colour, and
 * separately a column of pitch numbers.
 */
#include "instruments/horizon_layer.h"

#include "instruments/instrument_model.h"
#include "instruments/saturating_add.h"
#include "instruments/truncate.h"
#include "raster/text.h"
#include "window/window_control.h"

namespace {

std::int32_t ToFrameRow(double offset) {
    return TruncateToInt32(static_cast<double>(centreY) + offset);
}

} // namespace

void DrawHorizonLayer(FrameBuffer* frame) {
    // The update must come first, since it sets the ends and the pitch offset read below. When no
    // part of the horizon is visible, the marker is left out too.
    if (!instrumentModel.UpdateHorizon(0, 1.0f))
        return;
    const PointD& start = instrumentModel.horizonStart;
    const PointD& end = instrumentModel.horizonEnd;
    DrawLine(frame, TruncateToInt32(start.x), ToFrameRow(start.y), TruncateToInt32(end.x),
             ToFrameRow(end.y), currentColour);
    // The marker shows the pitch alone and is not clipped.
    const std::int32_t markerRow = SaturatingAdd(centreY, instrumentModel.pitchOffset);
    DrawLine(frame, 100, markerRow, 105, markerRow, currentColour);
}

// Seven numbers from -90 to 90, placed by their own value: -90 at 3, 0 at 93 and 90 at 183.
void DrawPitchScale(FrameBuffer* frame) {
    for (std::int32_t value = -90; value < 100; value += 30)
        DrawNumber(frame, &LargeFont, 90, value + 93, value);
}
