// Points and clip windows of the instruments, in display pixels with y growing downwards
// and measured from the display's centre row.
#pragma once

struct PointD {
    double x;
    double y;
};

struct ClipRect {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};
