// The guide's picture: the display as the plug-in drew it, enlarged, with each of its
// parts named beside it and a leader line to where it is.
#pragma once

#include "formats/font_file.h"
#include "orbhost/screen/image.h"

#include <cstdint>

namespace orbguide {

// The guide for a crop of the screen that holds just the display's window.
orbhost::Image AnnotatedDisplay(const orbhost::Image& display, const orbhost::Font& font);

} // namespace orbguide
