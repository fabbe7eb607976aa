// A PNG's rows turned into pixels: its passes (one, or Adam7's seven when interlaced), each
// row's filter undone, and the samples of every bit depth and colour type made 8-bit RGBA.
#pragma once

#include "host/result.h"
#include "orbhost/compare/picture.h"
#include "orbhost/compare/png_chunks.h"
#include "orbhost/compare/png_image_data.h"

namespace orbhost {

// The picture of parts, whose size the caller has checked, from its inflated image data.
// Fails, saying where, for a filter type PNG does not have or a palette index past the
// palette; and as data does, for image data too short, too long or broken.
host::Result<Picture> DecodeScanlines(const PngParts& parts, PngImageData& data);

} // namespace orbhost
