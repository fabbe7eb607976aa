#include "display/reticle.h"

#include "window/window_control.h"

// The horizontal arms follow the centre row; the vertical arms stand on fixed rows, the
// lower one reaching row 200, just below a 200-row frame.
void DrawReticle(FrameBuffer* frame) {
    DrawLine(frame, 100, centreY, 150, centreY, currentColour);
    DrawLine(frame, 250, centreY, 300, centreY, currentColour);
    DrawLine(frame, 200, 0, 200, 50, currentColour);
    DrawLine(frame, 200, 150, 200, 200, currentColour);
}
