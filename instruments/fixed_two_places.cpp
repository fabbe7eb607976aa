#include "instruments/fixed_two_places.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr int MantissaBits = 52;
constexpr int ExponentBias = 1075; // the exponent of the mantissa's lowest bit, offset
constexpr std::uint32_t Billion = 1000000000;

char* AppendText(char* out, const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

// Decimal digits of value, without leading zeros unless width asks for them.
char* AppendDigits(char* out, std::uint64_t value, int width) {
    char digits[20];
    int count = 0;
    // 32-bit steps where the value allows: a 64-bit division is a library call on 32-bit x86.
    while (value > UINT32_MAX) {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    auto small = static_cast<std::uint32_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + small % 10);
        small /= 10;
    } while (small != 0);
    while (count < width)
        digits[count++] = '0';
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// mantissa * 2^shift with shift >= 0, an integer of up to 309 digits, by long division in
// steps of nine digits.
char* AppendWholeNumber(char* out, std::uint64_t mantissa, int shift) {
    // The largest double is below 2^1024; the mantissa's placing writes up to two words above.
    constexpr int Limbs = 1024 / 32 + 2;
    std::uint32_t limb[Limbs] = {};
    const int word = shift / 32;
    const int bit = shift % 32;
    const std::uint64_t low = mantissa << bit;
    limb[word] = static_cast<std::uint32_t>(low);
    limb[word + 1] = static_cast<std::uint32_t>(low >> 32);
    if (bit != 0)
        limb[word + 2] = static_cast<std::uint32_t>(mantissa >> (64 - bit));
    std::uint32_t chunk[Limbs + 2];
    int chunks = 0;
    int top = Limbs;
    while (top > 0) {
        std::uint64_t remainder = 0;
        for (int i = top - 1; i >= 0; --i) {
            const std::uint64_t part = remainder << 32 | limb[i];
            limb[i] = static_cast<std::uint32_t>(part / Billion);
            remainder = part % Billion;
        }
        chunk[chunks++] = static_cast<std::uint32_t>(remainder);
        while (top > 0 && limb[top - 1] == 0)
            --top;
    }
    out = AppendDigits(out, chunk[--chunks], 0);
    while (chunks > 0)
        out = AppendDigits(out, chunk[--chunks], 9);
    return out;
}

// round(mantissa * 100 / 2^shift) with an exact half to even, for shift > 0. The product
// is below 2^60, so beyond a shift of 60 it is below one half.
std::uint64_t RoundedHundredths(std::uint64_t mantissa, int shift) {
    if (shift > 60)
        return 0;
    const std::uint64_t product = mantissa * 100;
    std::uint64_t quotient = product >> shift;
    const std::uint64_t remainder = product & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0))
        ++quotient;
    return quotient;
}

} // namespace

char* AppendFixedTwoPlaces(char* out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>(bits >> MantissaBits & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << MantissaBits) - 1);
    if (negative)
        *out++ = '-';
    if (biased == 0x7FF)
        return AppendText(out, mantissa != 0 ? "nan" : "inf");
    // A subnormal's lowest bit has the exponent of the smallest normal's.
    if (biased != 0)
        mantissa |= std::uint64_t{1} << MantissaBits;
    const int exponent = (biased != 0 ? biased : 1) - ExponentBias;
    if (exponent >= 0)
        return AppendText(AppendWholeNumber(out, mantissa, exponent), ".00");
    const std::uint64_t hundredths = RoundedHundredths(mantissa, -exponent);
    // The usual values fit 32 bits, whose division is one instruction on 32-bit x86.
    const std::uint64_t whole =
        hundredths <= UINT32_MAX ? static_cast<std::uint32_t>(hundredths) / 100u : hundredths / 100;
    const auto cents = static_cast<std::uint32_t>(hundredths - whole * 100);
    out = AppendDigits(out, whole, 0);
    *out++ = '.';
    return AppendDigits(out, cents, 2);
}
