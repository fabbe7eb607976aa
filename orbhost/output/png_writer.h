// Writing a picture as a PNG file, complete or not at all.
#pragma once

#include "host/result.h"
#include "orbhost/output/deflate_packer.h"
#include "orbhost/output/output_list.h"
#include "orbhost/screen/image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

// Writes picture after picture with the same buffers: a run writes one every few frames,
// and under Wine every buffer of half a megabyte or more that is made afresh is a mapping
// of the system's, paid for page by page. The rows are stored unfiltered, which was
// smaller and faster on the host's pictures than any of PNG's filters (orb_host_bench).
class PngWriter {
  public:
    explicit PngWriter(int level = HostPngLevel) : deflate_(level) {}

    // The PNG file's bytes, good until the next call; empty when the picture could not be
    // encoded.
    const std::vector<unsigned char>& Encode(const Image& image);
    // Fails with "cannot write PATH: reason". With a list, the file is added to it.
    host::Result<> Write(const std::filesystem::path& path, const Image& image,
                         OutputList* list = nullptr);

  private:
    std::vector<unsigned char> rows_;
    std::vector<unsigned char> packed_;
    std::vector<unsigned char> png_;
    DeflatePacker deflate_;
};

// One picture, with buffers of its own.
host::Result<> WritePng(const std::filesystem::path& path, const Image& image,
                        OutputList* list = nullptr);

} // namespace orbhost
