#pragma once

// The single-precision pi, widened exactly: slightly above the true value, so an angle of
// exactly pi/4 gives offsets a little below a quarter of the scale.
constexpr double Pi = static_cast<double>(3.1415927f);
