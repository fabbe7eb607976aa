#include "instruments/instrument_model.h"

#include "shell/host_services.h"

// Each half is truncated on its own in integer arithmetic, so odd sizes lose a pixel on
// each side rather than one side only.
InstrumentModel::InstrumentModel(int displayWidth, int, int clipWidth, int clipHeight)
    : clip{static_cast<double>(displayWidth / 2 - clipWidth / 2),
           static_cast<double>(-clipHeight / 2),
           static_cast<double>(displayWidth / 2 + clipWidth / 2),
           static_cast<double>(clipHeight / 2)},
      pitchOffset(0), leftOffset(0), rightOffset(0) {}

InstrumentModel::~InstrumentModel() = default;

void InstrumentModel::Sample() {
    GetUserAircraft(&aircraft);
    GetAttitude(&aircraft, attitude);
    GetOrientation(&aircraft, orientation);
    GetAirspeed(&aircraft, &airspeed);
    GetHeightAboveGround(&aircraft, &heightAboveGround);
    GetHeading(&aircraft, &heading);
    GetVerticalSpeed(&aircraft, &verticalSpeed);
}

// Each conversion is one double operation, rounded once to single precision on storing.
void InstrumentModel::ScaleAirspeed() {
    airspeed = static_cast<float>(static_cast<double>(airspeed) * static_cast<double>(0.5923576f));
}

void InstrumentModel::ScaleHeight() {
    heightAboveGround =
        static_cast<float>(static_cast<double>(heightAboveGround) / static_cast<double>(100.0f));
}

// Divided by the double 0.1, which is not the same as multiplied by 10.
void InstrumentModel::ScaleHeading() {
    heading = static_cast<float>(static_cast<double>(heading) / 0.1);
}

void InstrumentModel::ScaleVerticalSpeed() {
    verticalSpeed =
        static_cast<float>(static_cast<double>(verticalSpeed) * static_cast<double>(6.0f));
}
