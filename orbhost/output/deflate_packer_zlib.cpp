// The Windows build's deflate: zlib, the only one that its toolchain has. PNGs are packed at
// level 6, where unfiltered rows came out smaller and faster than at any other level or
// with any filter (orb_host_bench).
#include "orbhost/output/deflate_packer.h"

#include <zlib.h>

namespace orbhost {

const int HostPngLevel = 6;

struct DeflatePacker::State {
    z_stream stream{};
    bool ready = false;
};

DeflatePacker::DeflatePacker(int level) : state_(std::make_unique<State>()) {
    state_->ready = deflateInit(&state_->stream, level) == Z_OK;
}

DeflatePacker::~DeflatePacker() {
    if (state_ && state_->ready)
        deflateEnd(&state_->stream);
}

DeflatePacker::DeflatePacker(DeflatePacker&&) noexcept = default;
DeflatePacker& DeflatePacker::operator=(DeflatePacker&&) noexcept = default;

std::size_t DeflatePacker::Pack(const unsigned char* bytes, std::size_t size,
                                std::vector<unsigned char>& packed) {
    z_stream& stream = state_->stream;
    if (!state_->ready || deflateReset(&stream) != Z_OK)
        return 0;
    const uLong bound = deflateBound(&stream, static_cast<uLong>(size));
    if (packed.size() < bound)
        packed.resize(bound);
    // zlib's interface takes the input as writable, and does not write it.
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        return 0;
    return stream.total_out;
}

} // namespace orbhost
