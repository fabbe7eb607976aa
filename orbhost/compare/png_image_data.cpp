/*
 * Feeds the chunks, one after another, to a single zlib stream and hands out its output in
 * whatever sizes the caller asks for. Read points zlib at the caller's buffer and calls Inflate
 * until it is full; Finish then runs the stream to its end. The zlib state, next_ and ended_ carry
 * the position from call to call, so reads must come in the data's order, with Finish last.
 */
#include "orbhost/compare/png_image_data.h"

#include <string>

namespace orbhost {

namespace {

std::string ZlibText(const z_stream& stream, int code) {
    return "its image data is broken (zlib: " +
           std::string(stream.msg != nullptr ? stream.msg : zError(code)) + ")";
}

} // namespace

PngImageData::PngImageData(const std::vector<std::string_view>& chunks) : chunks_(chunks) {}

PngImageData::~PngImageData() {
    if (started_)
        inflateEnd(&stream_);
}

host::Result<int> PngImageData::Inflate() {
    if (!started_) {
        if (inflateInit(&stream_) != Z_OK)
            return host::Failure{"its image data cannot be inflated: zlib has no memory"};
        // Set only once inflateInit has succeeded, so that the destructor never ends a stream that
        // was not set up.
        started_ = true;
    }
    for (;;) {
        // A loop, because a chunk may be empty: with chunks of 0, 0 and 5 bytes it passes the
        // first two and stops with avail_in 5 and next_ 3.
        while (stream_.avail_in == 0 && next_ < chunks_.size()) {
            const std::string_view chunk = chunks_[next_++];
            // zlib reads through a pointer to non-const bytes, but never writes them.
            stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
            stream_.avail_in = static_cast<uInt>(chunk.size());
        }
        const int code = inflate(&stream_, Z_NO_FLUSH);
        if (code == Z_STREAM_END) {
            ended_ = true;
            return code;
        }
        // Z_BUF_ERROR means only that zlib could make no progress; it is the end of the data when
        // no input is left in the current chunk or the later ones.
        if (code == Z_BUF_ERROR && stream_.avail_in == 0 && next_ == chunks_.size())
            return host::Failure{"its image data ends early"};
        if (code != Z_OK && code != Z_BUF_ERROR)
            return host::Failure{ZlibText(stream_, code)};
        if (stream_.avail_out == 0)
            return code;
    }
}

host::Result<> PngImageData::Read(unsigned char* into, std::size_t size) {
    if (ended_)
        return host::Failure{"its image data ends early"};
    stream_.next_out = into;
    stream_.avail_out = static_cast<uInt>(size);
    while (stream_.avail_out > 0) {
        const host::Result<int> inflated = Inflate();
        if (!inflated)
            return host::Failure{inflated.error()};
        // The stream may end in the very call that fills the buffer, so its end is a failure only
        // while room is left.
        if (*inflated == Z_STREAM_END && stream_.avail_out > 0)
            return host::Failure{"its image data ends early"};
    }
    return host::Done{};
}

host::Result<> PngImageData::Finish() {
    // Past the rows, the stream holds only its checksum: a byte more is data too many.
    unsigned char spare = 0;
    stream_.next_out = &spare;
    stream_.avail_out = 1;
    // Skipped when the last Read already met the stream's end.
    while (!ended_) {
        const host::Result<int> inflated = Inflate();
        if (!inflated)
            return host::Failure{inflated.error()};
        if (stream_.avail_out == 0)
            return host::Failure{"its image data holds more than the picture's rows"};
    }
    // What zlib left of its current chunk, plus the chunks it was never handed: 3 bytes unread and
    // one more chunk of 10 make 13.
    std::size_t left = stream_.avail_in;
    for (std::size_t i = next_; i < chunks_.size(); ++i)
        left += chunks_[i].size();
    if (left > 0)
        return host::Failure{"its image data has " + std::to_string(left) +
                             " bytes after its zlib stream"};
    return host::Done{};
}

} // namespace orbhost
