#include "display/reticle.h"

#include "window/display_geometry.h"

namespace {

constexpr std::int32_t ArmLength = 50;

} // namespace

// The horizontal arms follow the centre row and end at the clip window's sides; the
// vertical arms stand on fixed rows, the lower one reaching row DisplayHeight, just below
// a frame of the display's height.
void DrawReticle(const Pen& pen, std::int32_t centreRow) {
    DrawLine(pen, ClipLeft, centreRow, ClipLeft + ArmLength, centreRow);
    DrawLine(pen, ClipRight - ArmLength, centreRow, ClipRight, centreRow);
    DrawLine(pen, CentreColumn, 0, CentreColumn, ArmLength);
    DrawLine(pen, CentreColumn, DisplayHeight - ArmLength, CentreColumn, DisplayHeight);
}
