// The native build's deflate: libdeflate, which packs the demo's pictures at level 6 in two
// thirds of zlib's time at its level 6, for 5 per cent more bytes (orb_host_bench).
#include "orbhost/output/deflate_packer.h"

#include <libdeflate.h>

namespace orbhost {

const int HostPngLevel = 6;

struct DeflatePacker::State {
    libdeflate_compressor* compressor = nullptr;
    ~State() { libdeflate_free_compressor(compressor); }
};

DeflatePacker::DeflatePacker(int level) : state_(std::make_unique<State>()) {
    state_->compressor = libdeflate_alloc_compressor(level);
}

DeflatePacker::~DeflatePacker() = default;
DeflatePacker::DeflatePacker(DeflatePacker&&) noexcept = default;
DeflatePacker& DeflatePacker::operator=(DeflatePacker&&) noexcept = default;

std::size_t DeflatePacker::Pack(const unsigned char* bytes, std::size_t size,
                                std::vector<unsigned char>& packed) {
    libdeflate_compressor* compressor = state_->compressor;
    if (compressor == nullptr)
        return 0;
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    if (packed.size() < bound)
        packed.resize(bound);
    return libdeflate_zlib_compress(compressor, bytes, size, packed.data(), packed.size());
}

} // namespace orbhost
