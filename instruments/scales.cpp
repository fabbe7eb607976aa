#include "instruments/scales.h"

#include "instruments/truncate.h"
#include "raster/text.h"
#include "window/display_geometry.h"

namespace {

constexpr std::int32_t HeadingRow = 0;
constexpr std::int32_t VerticalSpeedRow = 180;

// The label's offset from the centre column, rounded once to single precision.
float LabelOffset(std::int32_t i, float value) {
    return static_cast<float>(static_cast<double>(i) / 0.1 + static_cast<double>(value));
}

// Every label is formatted; it is drawn only within the strict bounds, which a non-number
// never passes.
void DrawScaleLabel(const Pen& pen, std::int32_t row, float offset, std::int32_t label) {
    const char* const text = FormatLabel(label);
    if (!(offset > -100.0f && offset < 120.0f))
        return;
    const double column = static_cast<double>(CentreColumn) + static_cast<double>(offset);
    DrawLabel(pen, &SmallFont, TruncateToInt32(column), row, text);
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

void DrawHeadingScale(const Pen& pen, float heading) {
    for (std::int32_t i = -370; i < 15; i += 5)
        DrawScaleLabel(pen, HeadingRow, LabelOffset(i, heading), -WrapHeadingCounter(i));
}

void DrawVerticalSpeedScale(const Pen& pen, float verticalSpeed) {
    for (std::int32_t i = -150; i < 151; i += 5)
        DrawScaleLabel(pen, VerticalSpeedRow, LabelOffset(i, verticalSpeed), -i * 100);
}
