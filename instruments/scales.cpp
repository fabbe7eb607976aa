#include "instruments/scales.h"

#include "instruments/label_tables.h"
#include "instruments/truncate.h"
#include "raster/text.h"
#include "window/display_geometry.h"

namespace {

constexpr std::int32_t HeadingRow = 0;
constexpr std::int32_t VerticalSpeedRow = 180;

// The counter divided by 0.1 is exactly ten times the counter for every counter of the two
// loops; the product is what is computed, as a division takes several times as long.
constexpr bool TenfoldIsQuotient(std::int32_t first, std::int32_t end) {
    for (std::int32_t i = first; i < end; ++i)
        if (static_cast<double>(i) / 0.1 != static_cast<double>(i) * 10.0)
            return false;
    return true;
}
static_assert(TenfoldIsQuotient(HeadingLoop.first, HeadingLoop.end));
static_assert(TenfoldIsQuotient(VerticalSpeedLoop.first, VerticalSpeedLoop.end));

// The label's offset from the centre column, rounded once to single precision.
float LabelOffset(std::int32_t i, float value) {
    return static_cast<float>(static_cast<double>(i) * 10.0 + static_cast<double>(value));
}

// Every label is copied into the text buffer; it is drawn only within the strict bounds,
// which a non-number never passes.
void DrawScaleLabel(const Pen& pen, std::int32_t row, float offset, const LabelText& label) {
    const char* const text = CopyLabel(label);
    if (!(offset > -100.0f && offset < 120.0f))
        return;
    const double column = static_cast<double>(CentreColumn) + static_cast<double>(offset);
    DrawLabel(pen, &SmallFont, TruncateToInt32(column), row, text);
}

} // namespace

void DrawHeadingScale(const Pen& pen, float heading) {
    std::size_t pass = 0;
    for (std::int32_t i = HeadingLoop.first; i < HeadingLoop.end; i += HeadingLoop.step)
        DrawScaleLabel(pen, HeadingRow, LabelOffset(i, heading), HeadingLabels[pass++]);
}

void DrawVerticalSpeedScale(const Pen& pen, float verticalSpeed) {
    std::size_t pass = 0;
    for (std::int32_t i = VerticalSpeedLoop.first; i < VerticalSpeedLoop.end;
         i += VerticalSpeedLoop.step)
        DrawScaleLabel(pen, VerticalSpeedRow, LabelOffset(i, verticalSpeed),
                       VerticalSpeedLabels[pass++]);
}
