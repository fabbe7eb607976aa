#include "display/draw_hook.h"

#include "display/reticle.h"
#include "instruments/horizon_layer.h"
#include "instruments/instrument_model.h"
#include "instruments/scales.h"
#include "instruments/tapes.h"
#include "shell/host_services.h"

// Every window of the plug-in's type shows the same picture, so the window is not read.
// All ten steps run on every call, in this order; later layers lie over earlier ones.
void ORB_CALL DrawHook(WindowHandle, FrameBuffer* frame) {
    ClearFrame(frame);
    DrawReticle(frame);
    instrumentModel.Sample();
    DrawHorizonLayer(frame);
    DrawPitchScale(frame);
    DrawAirspeedTape(frame);
    DrawHeightTape(frame);
    DrawHeadingScale(frame);
    DrawVerticalSpeedScale(frame);
    PresentFrame(frame, ColourBlack);
}
