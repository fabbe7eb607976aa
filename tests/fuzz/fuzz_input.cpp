#include "fuzz_input.h"

#include <limits>

namespace orbfuzz {

namespace {

// Edges of the instruments' arithmetic: the angles of the horizon's cases, the tapes'
// readout threshold, the scales' label bounds, and the ends of the floating range.
constexpr double SpecialDoubles[] = {
    0.0,
    -0.0,
    1.0,
    -1.0,
    0.5,
    0.1,
    0.7853981633974483, // a quarter turn of pi
    1.6,
    3.1415927410125732, // pi in single precision
    -3.1415927410125732,
    360.0,
    1e-300,
    std::numeric_limits<double>::denorm_min(),
    1e300,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::lowest(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
    2147483648.0,
    -2147483649.0,
};

constexpr float SpecialFloats[] = {
    0.0f,
    -0.0f,
    100.0f,
    650.0f,
    1234.0f,
    40000.0f,
    36000.0f,
    2.0f,
    359.0f,
    10.0f,
    270.0f,
    -270.0f,
    std::numeric_limits<float>::denorm_min(),
    std::numeric_limits<float>::max(),
    std::numeric_limits<float>::lowest(),
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(),
    -std::numeric_limits<float>::quiet_NaN(),
};

constexpr std::uint8_t WholeNumberTags = 128;

// The tag byte picks one of the special values, a small whole number, or the raw bits.
template <typename T, std::size_t Count> T Tagged(FuzzInput& in, const T (&specials)[Count]) {
    const std::uint8_t tag = in.Byte();
    if (tag < Count)
        return specials[tag];
    if (tag < WholeNumberTags)
        return static_cast<T>(in.Raw<std::int16_t>());
    return in.Raw<T>();
}

} // namespace

double FuzzInput::Double() {
    return Tagged(*this, SpecialDoubles);
}

float FuzzInput::Float() {
    return Tagged(*this, SpecialFloats);
}

} // namespace orbfuzz
