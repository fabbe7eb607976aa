// PNG encoding as the host did it before it handed the packing to zlib: stb's own deflate
// at its default level, with its choice of a filter for every row. Kept to compare with.
#pragma once

#include "orbhost/screen/image.h"

#include <vector>

std::vector<unsigned char> EncodePngWithStbOnly(const orbhost::Image& image);
