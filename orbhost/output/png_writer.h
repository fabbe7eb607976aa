// Writing a picture as a PNG file, complete or not at all.
#pragma once

#include "host/result.h"
#include "orbhost/output/output_list.h"
#include "orbhost/screen/image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

// How the PNG's rows are filtered and packed: filter is PNG's row filter (0 none, 1 sub,
// 2 up, 3 average, 4 Paeth), or -1 for the one of them that looks smallest on each row;
// level is zlib's, 1 to 9.
struct PngEncoding {
    int filter;
    int level;
};

// What the host's pictures are written with: unfiltered rows at level 6 were smaller and
// faster on the demo's pictures than any filter at any level tried (orb_host_bench).
constexpr PngEncoding HostPngEncoding{0, 6};

// The PNG file's bytes, or empty when the picture could not be encoded.
std::vector<unsigned char> EncodePng(const Image& image, PngEncoding encoding);

// Fails with "cannot write PATH: reason". With a list, the file is added to it.
host::Result<> WritePng(const std::filesystem::path& path, const Image& image,
                        OutputList* list = nullptr);

} // namespace orbhost
