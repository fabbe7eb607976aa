// The instruments' state: the horizon's clip window and segment, this frame's sample of the
// user's aircraft, and the pixel offsets derived from it.
#pragma once

#include "instruments/geometry.h"

#include <cstdint>

// Names the user's aircraft; filled by the host and never read by the plug-in.
struct AircraftRef {
    std::uint32_t word[3];
};

class InstrumentModel {
  public:
    InstrumentModel(int displayWidth, int displayHeight, int clipWidth, int clipHeight);
    virtual ~InstrumentModel();

    // Refreshes the aircraft and its flight data from the host: once per frame.
    void Sample();

    // In-place unit conversions, each applied once per frame just before its tape or scale.
    void ScaleAirspeed();
    void ScaleHeight();
    void ScaleHeading();
    void ScaleVerticalSpeed();

    // Recomputes the horizon segment from the attitude and clips it, writing the clipper's
    // diagnostic lines; true when any of it is visible.
    bool UpdateHorizon(int baseY, float scale);

    bool IsInverted() const;

    PointD horizonStart;
    PointD horizonEnd;
    ClipRect clip;
    std::int32_t pitchOffset;
    double attitude[3]; // pitch, unused, roll; radians
    float airspeed;
    float heightAboveGround;
    float heading;
    float verticalSpeed;
    std::int32_t leftOffset;
    std::int32_t rightOffset;
    AircraftRef aircraft;
    double orientation[3]; // the second above zero means inverted

  private:
    // The steps of UpdateHorizon, in its order.
    void ComputePitchOffset();
    void ComputeBankOffsets();
    bool SetHorizonEndpoints(int baseY);
};

extern InstrumentModel instrumentModel;
