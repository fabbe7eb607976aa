#include "instruments/horizon_and_marker.h"

#include "instruments/saturating_add.h"
#include "instruments/truncate.h"
#include "window/display_geometry.h"

namespace {

constexpr std::int32_t MarkerLength = 5;

std::int32_t ToFrameRow(std::int32_t centreRow, double offset) {
    return TruncateToInt32(static_cast<double>(centreRow) + offset);
}

} // namespace

void DrawHorizonAndMarker(const Pen& pen, std::int32_t centreRow, const InstrumentModel& model) {
    const PointD& start = model.horizonStart;
    const PointD& end = model.horizonEnd;
    DrawLine(pen, TruncateToInt32(start.x), ToFrameRow(centreRow, start.y), TruncateToInt32(end.x),
             ToFrameRow(centreRow, end.y));
    // The marker shows the pitch alone and is not clipped; it stands at the clip window's
    // left edge.
    const std::int32_t markerRow = SaturatingAdd(centreRow, model.pitchOffset);
    DrawLine(pen, ClipLeft, markerRow, ClipLeft + MarkerLength, markerRow);
}
