#include "instruments/tapes.h"

#include "instruments/label_tables.h"
#include "instruments/truncate.h"
#include "raster/text.h"
#include "window/display_geometry.h"

namespace {

struct TapeLayout {
    std::int32_t labelX;
    std::int32_t tickFromX;
    std::int32_t tickToX;
    std::int32_t captionX;
    const char* caption;
};

constexpr TapeLayout AirspeedTape{50, 70, 80, 65, " KTAS"};
constexpr TapeLayout HeightTape{350, 340, 330, 335, "AGL"};

constexpr std::int32_t CaptionRow = 17;
constexpr float TopLabel = 360.0f;

// Labels -i for i = -360 to 10, one row per unit: the label equal to the value sits on
// the label row. Every label goes to the host, however far off the frame it lies.
void DrawTape(const Pen& pen, const TapeLayout& tape, std::int32_t centreRow, float value) {
    std::size_t pass = 0;
    for (std::int32_t i = TapeLoop.first; i < TapeLoop.end; i += TapeLoop.step) {
        const double row =
            static_cast<double>(i) + static_cast<double>(value) + static_cast<double>(LabelRow);
        DrawConstantLabel(pen, &LargeFont, tape.labelX, TruncateToInt32(row), TapeLabels[pass++]);
    }
    DrawLine(pen, tape.tickFromX, centreRow, tape.tickToX, centreRow);
    DrawLabel(pen, &SmallFont, tape.captionX, CaptionRow, tape.caption);
    // Beyond the top label the value itself is shown; a non-number never is.
    if (value > TopLabel)
        DrawNumber(pen, &LargeFont, tape.labelX, LabelRow, TruncateToInt32(value));
}

} // namespace

void DrawAirspeedTape(const Pen& pen, std::int32_t centreRow, float knots) {
    DrawTape(pen, AirspeedTape, centreRow, knots);
}

void DrawHeightTape(const Pen& pen, std::int32_t centreRow, float hundredsOfFeet) {
    DrawTape(pen, HeightTape, centreRow, hundredsOfFeet);
}
