// The horizon methods of the instrument model: from attitude to a clipped segment.
#include "instruments/clipper.h"
#include "instruments/instrument_model.h"
#include "instruments/pi.h"
#include "instruments/saturating_add.h"
#include "instruments/truncate.h"

namespace {

constexpr double PitchScale = 200.0; // pixels per pi radians
constexpr double BankScale = 400.0;  // pixels per pi radians

} // namespace

bool InstrumentModel::IsInverted() const {
    return orientation[1] > 0.0;
}

void InstrumentModel::ComputePitchOffset() {
    const double p = attitude[0] * PitchScale / Pi;
    pitchOffset = TruncateToInt32(IsInverted() ? -p : p);
}

void InstrumentModel::ComputeBankOffsets() {
    // Inverted, the roll is turned by pi and stays so until the next sample.
    if (IsInverted())
        attitude[2] = attitude[2] < 0.0 ? attitude[2] + Pi : attitude[2] - Pi;
    const float bankOffset = static_cast<float>(attitude[2] * BankScale / Pi);
    leftOffset = TruncateToInt32(static_cast<double>(pitchOffset) + bankOffset);
    rightOffset = TruncateToInt32(static_cast<double>(pitchOffset) - bankOffset);
}

bool InstrumentModel::SetHorizonEndpoints(int baseY) {
    horizonStart = {clip.xMin, static_cast<double>(SaturatingAdd(leftOffset, baseY))};
    horizonEnd = {clip.xMax, static_cast<double>(SaturatingAdd(rightOffset, baseY))};
    return ClipSegment(horizonStart, horizonEnd, clip);
}

bool InstrumentModel::UpdateHorizon(int baseY, float scale) {
    ComputePitchOffset();
    ComputeBankOffsets();
    leftOffset = TruncateToInt32(static_cast<double>(leftOffset) * scale);
    rightOffset = TruncateToInt32(static_cast<double>(rightOffset) * scale);
    return SetHorizonEndpoints(baseY);
}
