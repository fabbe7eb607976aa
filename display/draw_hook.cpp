#include "display/draw_hook.h"

#include "display/reticle.h"
#include "instruments/horizon_and_marker.h"
#include "instruments/instrument_model.h"
#include "instruments/pitch_scale.h"
#include "instruments/scales.h"
#include "instruments/tapes.h"
#include "raster/host_drawing.h"
#include "window/window_control.h"

// Every window of the plug-in's type shows the same picture, so the window is not read.
// The window's colour and centre row are read once and handed to every layer with the
// model. All ten steps run on every call, in this order; later layers lie over earlier
// ones. Each tape and scale first converts its own sample in place.
void ORB_CALL DrawHook(WindowHandle, FrameBuffer* frame) {
    const Pen pen{frame, currentColour};
    const std::int32_t centreRow = centreY;
    InstrumentModel& model = instrumentModel;

    ClearFrame(frame);
    DrawReticle(pen, centreRow);
    model.Sample();
    if (model.UpdateHorizon(0, 1.0f))
        DrawHorizonAndMarker(pen, centreRow, model);
    DrawPitchScale(pen);
    model.ScaleAirspeed();
    DrawAirspeedTape(pen, centreRow, model.airspeed);
    model.ScaleHeight();
    DrawHeightTape(pen, centreRow, model.heightAboveGround);
    model.ScaleHeading();
    DrawHeadingScale(pen, model.heading);
    model.ScaleVerticalSpeed();
    DrawVerticalSpeedScale(pen, model.verticalSpeed);
    PresentFrame(frame, ColourBlack);
}
