// Packing bytes into one zlib stream, as PNG's picture data and the animation's frames are
// stored. Each build packs with the fastest deflate it has (zlib in the Windows build,
// libdeflate elsewhere), in a file of its own; the state, its tables and the output's room
// are kept from one call to the next, so that a packer that is kept allocates nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace orbhost {

class DeflatePacker {
  public:
    // level is the deflate's own: 1 (the fastest) to 9 for zlib, 1 to 12 for libdeflate.
    explicit DeflatePacker(int level);
    ~DeflatePacker();
    DeflatePacker(DeflatePacker&&) noexcept;
    DeflatePacker& operator=(DeflatePacker&&) noexcept;

    // Packs size bytes into packed, which grows as needed and keeps its room; the stream's
    // length, or 0 when it could not be made.
    std::size_t Pack(const unsigned char* bytes, std::size_t size,
                     std::vector<unsigned char>& packed);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The level that the host's PNGs are packed at by this build.
extern const int HostPngLevel;

} // namespace orbhost
