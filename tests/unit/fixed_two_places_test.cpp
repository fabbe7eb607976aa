// The integer "%.2f" against the C library's printf (on Windows the C99 one of the
// compiler's run-time, which the build selects; msvcrt's own rounds exact halves away from
// zero) and against std::to_chars, which the diagnostic line used before. The quick cases run
// in every test run; the exhaustive ones, a few million values, are a command of their own.
#include "instruments/fixed_two_places.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Fixed(double value) {
    char text[LongestFixedTwoPlaces];
    return std::string(text, AppendFixedTwoPlaces(text, value));
}

std::string Printf(double value) {
    char text[LongestFixedTwoPlaces + 1];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string ToChars(double value) {
    char text[LongestFixedTwoPlaces];
    return std::string(
        text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr);
}

double FromBits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

// Checks value and its negation against both references; stops the test at the first
// difference, so that one fault gives one message.
void Check(double value) {
    for (const double v : {value, -value}) {
        const std::string text = Fixed(v);
        ASSERT_EQ(text, ToChars(v)) << std::hexfloat << v;
        ASSERT_EQ(text, Printf(v)) << std::hexfloat << v;
    }
}

void CheckWithNeighbours(double value, int ulps) {
    double below = value;
    double above = value;
    Check(value);
    for (int i = 0; i < ulps; ++i) {
        below = std::nextafter(below, -INFINITY);
        above = std::nextafter(above, INFINITY);
        Check(below);
        Check(above);
    }
}

struct Sizes {
    int perExponent; // random mantissas for each of the 2047 biased exponents, 0 included
    int ties;        // exact half-cent ties and near-ties, each with its neighbours
};

constexpr Sizes Quick{6, 2000};
constexpr Sizes Exhaustive{2000, 2000000};

void CheckEveryExponent(const Sizes& sizes, std::mt19937_64& random) {
    constexpr std::uint64_t Mantissa = (std::uint64_t{1} << 52) - 1;
    for (std::uint64_t biased = 0; biased < 0x7FF; ++biased) {
        const std::uint64_t exponent = biased << 52;
        // The mantissa's ends: a power of two, the next and the last below the next power.
        for (const std::uint64_t mantissa : {std::uint64_t{0}, std::uint64_t{1}, Mantissa})
            ASSERT_NO_FATAL_FAILURE(Check(FromBits(exponent | mantissa)));
        for (int i = 0; i < sizes.perExponent; ++i)
            ASSERT_NO_FATAL_FAILURE(Check(FromBits(exponent | (random() & Mantissa))));
    }
}

// An exact half cent is j / 8 for an odd j; the double nearest a decimal half cent
// (2n + 1) / 200 that is not one lies a fraction of a unit in the last place to either side.
void CheckTies(const Sizes& sizes, std::mt19937_64& random) {
    std::uniform_int_distribution<std::int64_t> small(0, 100000);
    std::uniform_int_distribution<std::int64_t> large(0, std::int64_t{1} << 53);
    for (int i = 0; i < sizes.ties; ++i) {
        const std::int64_t n = i % 2 == 0 ? small(random) : large(random);
        const std::int64_t odd = 2 * (n / 2) + 1;
        ASSERT_NO_FATAL_FAILURE(CheckWithNeighbours(static_cast<double>(odd) / 8.0, 2));
        ASSERT_NO_FATAL_FAILURE(CheckWithNeighbours(static_cast<double>(2 * n + 1) / 200.0, 2));
    }
}

void CheckSpecialValues() {
    const double smallestNormal = DBL_MIN;
    const double largestSubnormal = std::nextafter(DBL_MIN, 0.0);
    const double smallestSubnormal = std::numeric_limits<double>::denorm_min();
    for (const double v :
         {0.0, smallestSubnormal, largestSubnormal, smallestNormal, DBL_MAX,
          std::nextafter(DBL_MAX, 0.0), 0.005, 0.015, 0.125, 2.675, 1e15 + 0.5, 4503599627370495.5,
          4503599627370496.0, 9007199254740993.0, 18446744073709551616.0, 1e300, 123456789.125})
        ASSERT_NO_FATAL_FAILURE(Check(v));
}

void CheckAll(const Sizes& sizes) {
    std::mt19937_64 random(17);
    ASSERT_NO_FATAL_FAILURE(CheckSpecialValues());
    ASSERT_NO_FATAL_FAILURE(CheckEveryExponent(sizes, random));
    ASSERT_NO_FATAL_FAILURE(CheckTies(sizes, random));
}

} // namespace

TEST(FixedTwoPlaces, GivesThePrintfTextOfEveryKindOfDouble) {
    CheckAll(Quick);
}

// The references spell the non-numbers differently from each other; the text kept is the
// one the diagnostic line has always had.
TEST(FixedTwoPlaces, SpellsInfinitiesAndNonNumbersAsBefore) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        const char* text;
    } cases[] = {{inf, "inf"},
                 {-inf, "-inf"},
                 {nan, "nan"},
                 {-nan, "-nan"},
                 {FromBits(0x7FF0000000000001), "nan"},
                 {FromBits(0xFFF8000000000001), "-nan"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Fixed(c.value), c.text);
        EXPECT_EQ(Fixed(c.value), ToChars(c.value));
    }
}

// Run by the exhaustive test preset only.
TEST(FixedTwoPlaces, DISABLED_GivesThePrintfTextOfMillionsOfDoubles) {
    CheckAll(Exhaustive);
}
