#include "instruments/scales.h"

#include "instruments/instrument_model.h"
#include "instruments/truncate.h"
#include "raster/text.h"

namespace {

constexpr std::int32_t HeadingRow = 0;
constexpr std::int32_t VerticalSpeedRow = 180;

// The label's offset from the centre column, rounded once to single precision.
float LabelOffset(std::int32_t i, float value) {
    return static_cast<float>(static_cast<double>(i) / 0.1 + static_cast<double>(value));
}

// Every label is formatted; it is drawn only within the strict bounds, which a non-number
// never passes.
void DrawScaleLabel(FrameBuffer* frame, std::int32_t row, float offset, std::int32_t label) {
    FormatLabel(label);
    if (!(offset > -100.0f && offset < 120.0f))
        return;
    DrawLabel(frame, &SmallFont, TruncateToInt32(200.0 + static_cast<double>(offset)), row);
}

// Counters beyond a full circle show the heading they wrap to.
std::int32_t WrapHeadingCounter(std::int32_t i) {
    if (i > 0)
        return i - 360;
    if (i < -360)
        return i + 360;
    return i;
}

} // namespace

void DrawHeadingScale(FrameBuffer* frame) {
    instrumentModel.ScaleHeading();
    const float value = instrumentModel.heading;
    for (std::int32_t i = -370; i < 15; i += 5)
        DrawScaleLabel(frame, HeadingRow, LabelOffset(i, value), -WrapHeadingCounter(i));
}

void DrawVerticalSpeedScale(FrameBuffer* frame) {
    instrumentModel.ScaleVerticalSpeed();
    const float value = instrumentModel.verticalSpeed;
    for (std::int32_t i = -150; i < 151; i += 5)
        DrawScaleLabel(frame, VerticalSpeedRow, LabelOffset(i, value), -i * 100);
}
