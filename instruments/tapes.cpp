#include "instruments/tapes.h"

#include "instruments/instrument_model.h"
#include "instruments/truncate.h"
#include "raster/text.h"
#include "window/window_control.h"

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

constexpr std::int32_t ReadoutRow = 93;
constexpr std::int32_t CaptionRow = 17;
constexpr float TopLabel = 360.0f;

// Labels -i for i = -360 to 10, one row per unit: the label equal to the value sits on
// the readout row. Every label goes to the host, however far off the frame it lies.
void DrawTape(FrameBuffer* frame, const TapeLayout& tape, float value) {
    for (std::int32_t i = -360; i < 20; i += 10) {
        const double row = static_cast<double>(i) + static_cast<double>(value) + 93.0;
        DrawNumber(frame, &LargeFont, tape.labelX, TruncateToInt32(row), -i);
    }
    DrawLine(frame, tape.tickFromX, centreY, tape.tickToX, centreY, currentColour);
    DrawCaption(frame, &SmallFont, tape.captionX, CaptionRow, tape.caption);
    // Beyond the top label the value itself is shown; a non-number never is.
    if (value > TopLabel)
        DrawNumber(frame, &LargeFont, tape.labelX, ReadoutRow, TruncateToInt32(value));
}

} // namespace

void DrawAirspeedTape(FrameBuffer* frame) {
    instrumentModel.ScaleAirspeed();
    DrawTape(frame, AirspeedTape, instrumentModel.airspeed);
}

void DrawHeightTape(FrameBuffer* frame) {
    instrumentModel.ScaleHeight();
    DrawTape(frame, HeightTape, instrumentModel.heightAboveGround);
}
