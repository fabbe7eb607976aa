// Turns a fuzzer's bytes into the values a host can hand over. Every value is read from the
// front of the input; once the bytes run out every read gives zero, so any input decodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orbfuzz {

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return size_ == 0; }

    std::uint8_t Byte() { return Raw<std::uint8_t>(); }

    // The bytes of a T as they come, zero-padded at the end of the input.
    template <typename T> T Raw() {
        unsigned char bytes[sizeof(T)] = {};
        const std::size_t taken = size_ < sizeof(T) ? size_ : sizeof(T);
        if (taken > 0)
            std::memcpy(bytes, data_, taken);
        data_ += taken;
        size_ -= taken;
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // A value that matters to the instruments, a small whole number, or any bit pattern:
    // non-numbers, infinities, huge and subnormal values included.
    double Double();
    float Float();

  private:
    const std::uint8_t* data_;
    std::size_t size_;
};

} // namespace orbfuzz
