#include "instruments/scales.h"

#include "instruments/truncate.h"
#include "raster/text.h"
#include "window/display_geometry.h"

namespace {

constexpr std::int32_t HeadingRow = 0;
constexpr std::int32_t VerticalSpeedRow = 180;

constexpr std::int32_t HeadingFirst = -370;
constexpr std::int32_t HeadingEnd = 15;
constexpr std::int32_t VerticalSpeedFirst = -150;
constexpr std::int32_t VerticalSpeedEnd = 151;

// The counter divided by 0.1 is exactly ten times the counter for every counter of the two
// loops; the product is what is computed, as a division takes several times as long.
constexpr bool TenfoldIsQuotient(std::int32_t first, std::int32_t end) {
    for (std::int32_t i = first; i < end; ++i)
        if (static_cast<double>(i) / 0.1 != static_cast<double>(i) * 10.0)
            return false;
    return true;
}
static_assert(TenfoldIsQuotient(HeadingFirst, HeadingEnd));
static_assert(TenfoldIsQuotient(VerticalSpeedFirst, VerticalSpeedEnd));

// The label's offset from the centre column, rounded once to single precision.
float LabelOffset(std::int32_t i, float value) {
    return static_cast<float>(static_cast<double>(i) * 10.0 + static_cast<double>(value));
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
    for (std::int32_t i = HeadingFirst; i < HeadingEnd; i += 5)
        DrawScaleLabel(pen, HeadingRow, LabelOffset(i, heading), -WrapHeadingCounter(i));
}

void DrawVerticalSpeedScale(const Pen& pen, float verticalSpeed) {
    for (std::int32_t i = VerticalSpeedFirst; i < VerticalSpeedEnd; i += 5)
        DrawScaleLabel(pen, VerticalSpeedRow, LabelOffset(i, verticalSpeed), -i * 100);
}
