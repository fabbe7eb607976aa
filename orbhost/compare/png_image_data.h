// A PNG's image data inflated piece by piece, its zlib stream checked whole: the format,
// the Adler-32 of what it holds and its end, where the picture's rows end.
#pragma once

#include "host/result.h"

#include <zlib.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace orbhost {

class PngImageData {
  public:
    // The IDAT chunks' contents in order; they must outlive the stream.
    explicit PngImageData(const std::vector<std::string_view>& chunks);
    ~PngImageData();
    PngImageData(const PngImageData&) = delete;
    PngImageData& operator=(const PngImageData&) = delete;

    // Fills size bytes at into with the next of the inflated data.
    host::Result<> Read(unsigned char* into, std::size_t size);
    // Succeeds when the stream ends here, its checksum right and nothing after it.
    host::Result<> Finish();

  private:
    // Inflates into what stream_ is given to fill; Z_STREAM_END, Z_OK, or a failure.
    host::Result<int> Inflate();

    const std::vector<std::string_view>& chunks_;
    std::size_t next_ = 0; // the next chunk to hand to zlib
    z_stream stream_{};
    bool started_ = false;
    bool ended_ = false;
};

} // namespace orbhost
