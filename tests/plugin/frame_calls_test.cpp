/*
 * Checks the whole sequence of host calls that one display frame makes: seven getters, then texts,
 * then one hand-back. InstrumentDisplay draws a chosen aircraft state and returns the logged calls
 * with the lines the clipper printed. The two Expect helpers split that log at the number of
 * getters, while the tests compare the texts with lists built from the pitch scale, the tape
 * labels and literal rows. The later tests push values to the ends of the 32-bit range and beyond.
 */
#include "instrument_frame.h"
#include "pitch_scale.h"
#include "same_texts.h"
#include "tape_labels.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>

using orbtest::DrawnFrame;
using orbtest::Font;
using orbtest::Green;
using orbtest::InstrumentDisplay;
using orbtest::SameTexts;
using orbtest::Text;

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

const int Getters[] = {host::SlotGetUserAircraft,      host::SlotGetAttitude,
                       host::SlotGetOrientation,       host::SlotGetAirspeed,
                       host::SlotGetHeightAboveGround, host::SlotGetHeading,
                       host::SlotGetVerticalSpeed};

// The seven getters come first, in order, all naming the aircraft that the first one
// filled and each writing to a field of its own.
void ExpectSampleFirst(const DrawnFrame& drawn) {
    // A failed ASSERT leaves only this helper, and the test goes on; here it keeps the indexing
    // below within the log.
    ASSERT_GE(drawn.calls.size(), std::size(Getters));
    const std::uint64_t aircraft = drawn.calls[0].args.at(0);
    // Starts with the aircraft's own address, and the six later getters each add their output
    // address. Two getters sharing a field, or one writing over the aircraft, would leave fewer
    // than seven entries.
    std::set<std::uint64_t> outputs{aircraft};
    for (std::size_t i = 0; i < std::size(Getters); ++i) {
        const host::ServiceCall& call = drawn.calls[i];
        EXPECT_EQ(call.slot, Getters[i]) << "call " << i;
        EXPECT_EQ(call.args.at(0), aircraft) << "call " << i;
        if (i > 0)
            outputs.insert(call.args.at(1));
    }
    EXPECT_EQ(outputs.size(), std::size(Getters));
}

// Then only texts, and last the hand-back of this frame with black as the key colour.
void ExpectTextsThenHandBack(const InstrumentDisplay& display, const DrawnFrame& drawn) {
    // The display is const here but frame() is called through a non-const reference; only the
    // address is used.
    const auto frameWord =
        reinterpret_cast<std::uintptr_t>(const_cast<host::GuardedFrame&>(display.frame).frame());
    ASSERT_FALSE(drawn.calls.empty());
    // Stops one short of the end, because the last call is the hand-back checked below.
    for (std::size_t i = std::size(Getters); i + 1 < drawn.calls.size(); ++i) {
        const host::ServiceCall& call = drawn.calls[i];
        ASSERT_EQ(call.slot, host::SlotDrawText) << "call " << i;
        EXPECT_EQ(call.args.at(0), frameWord);
        EXPECT_EQ(call.args.at(4), Green);
    }
    EXPECT_EQ(drawn.calls.back().slot, host::SlotPresentFrame);
    EXPECT_EQ(drawn.calls.back().args, (std::vector<std::uint64_t>{frameWord, 0}));
    EXPECT_TRUE(display.frame.GuardsIntact());
    EXPECT_TRUE(display.frame.OnlyHolds(0, Green));
}

// A tape's labels with "0" at rowOfZero.
std::vector<Text> SlidTape(std::int32_t x, std::int32_t rowOfZero) {
    return orbtest::TapeLabels(x, [=](int i) { return i + rowOfZero; });
}

void Append(std::vector<Text>& texts, const std::vector<Text>& more) {
    texts.insert(texts.end(), more.begin(), more.end());
}

} // namespace

TEST(Frame, SamplesThenDrawsEveryTextInLayerOrderThenHandsTheFrameBack) {
    InstrumentDisplay display;
    host::AircraftState aircraft;
    aircraft.airspeed = 650.0f;            // 385.03241 knots
    aircraft.heightAboveGround = 40000.0f; // 400
    aircraft.heading = 0.5f;
    aircraft.verticalSpeed = 10.0f;
    const DrawnFrame drawn = display.Draw(aircraft);

    // Built in drawing order: pitch scale, airspeed tape, height tape, heading scale,
    // vertical-speed scale.
    std::vector<Text> expected = orbtest::PitchScale;
    // Adding 93, the readout's row, slides the tape until its current value is level with the
    // readout. At 385 the label "360" lies on row 385 + 93 - 360 = 118.
    Append(expected, SlidTape(50, 385 + 93));
    Append(expected, {{Font::Small, 65, 17, " KTAS"}, {Font::Large, 50, 93, "385"}});
    Append(expected, SlidTape(350, 400 + 93));
    Append(expected, {{Font::Small, 335, 17, "AGL"}, {Font::Large, 350, 93, "400"}});
    // The heading falls by 5 every 50 columns and wraps below zero, from 0 to 355. The vertical
    // speed after it falls by 500 over the same distance and runs on into negative numbers.
    Append(expected, {{Font::Small, 105, 0, "10"},
                      {Font::Small, 155, 0, "5"},
                      {Font::Small, 205, 0, "0"},
                      {Font::Small, 255, 0, "355"},
                      {Font::Small, 305, 0, "350"}});
    Append(expected, {{Font::Small, 110, 180, "1500"},
                      {Font::Small, 160, 180, "1000"},
                      {Font::Small, 210, 180, "500"},
                      {Font::Small, 260, 180, "0"},
                      {Font::Small, 310, 180, "-500"}});

    ExpectSampleFirst(drawn);
    EXPECT_TRUE(SameTexts(display.Texts(drawn), expected));
    // The text comparison ignores other services, so the total catches an extra call: getters,
    // texts and one hand-back.
    EXPECT_EQ(drawn.calls.size(), std::size(Getters) + expected.size() + 1);
    ExpectTextsThenHandBack(display, drawn);
    EXPECT_EQ(drawn.clipperLines, std::vector<std::string>{"100.00 300.00 0.00 0.00 m=0.00"});
}

// Each frame converts its own fresh sample once, so the same sample draws the same.
TEST(Frame, RepeatsItselfForTheSameSample) {
    InstrumentDisplay display;
    const host::AircraftState aircraft{{0.2, 0.1, -0.3}, {0.0, 0.7, 0.0}, 123.4f,
                                       5678.9f,          271.3f,          -7.7f};
    // Both draws use one display, so a value carried over from the first frame and converted again
    // would show in the second.
    const DrawnFrame first = display.Draw(aircraft);
    const DrawnFrame second = display.Draw(aircraft);
    EXPECT_TRUE(SameTexts(display.Texts(second), display.Texts(first)));
    EXPECT_EQ(second.clipperLines, first.clipperLines);
}

// Whatever the host hands over, the frame completes: tape labels saturate to the ends of
// the 32-bit range (a non-number to its lower end), no readout or scale label survives a
// non-number, and the horizon offsets saturate without overflowing.
TEST(Frame, CompletesForNonNumbersAndValuesBeyondEveryRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float largest = std::numeric_limits<float>::max();
    const double dnan = std::numeric_limits<double>::quiet_NaN();
    const double dinf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        host::AircraftState aircraft;
        // One row serves for all of a tape's labels, since saturation swallows the offsets between
        // them.
        std::int32_t tapeRow;
        // Empty where no readout is expected, which in this table is wherever tapeRow is Min.
        std::optional<std::string> readout;
        // Each line gives x1, x2, y1, y2 and the slope m. For infinity, m is (-2147483648 -
        // 2147483647) / (300 - 100), about -21474836.48, a difference too wide for 32 bits. The
        // next two lines show the ends cut to 100 and -100 while m stays as it was.
        std::vector<std::string> lines;
    } cases[] = {
        {"not a number",
         {{dnan, dnan, dnan}, {dnan, dnan, dnan}, nan, nan, nan, nan},
         Min,
         {},
         {"100.00 300.00 -2147483648.00 -2147483648.00 m=0.00"}},
        {"infinity, inverted",
         {{dinf, 0, dinf}, {0, dinf, 0}, inf, inf, inf, inf},
         Max,
         "2147483647",
         {"100.00 300.00 2147483647.00 -2147483648.00 m=-21474836.48",
          "300.00 200.00 -2147483648.00 100.00 m=-21474836.48",
          "200.00 200.00 -100.00 100.00 m=-21474836.48"}},
        {"minus infinity",
         {{-dinf, 0, -dinf}, {0, -dinf, 0}, -inf, -inf, -inf, -inf},
         Min,
         {},
         {"100.00 300.00 -2147483648.00 2147483647.00 m=21474836.48",
          "300.00 200.00 2147483647.00 -100.00 m=21474836.48",
          "200.00 200.00 100.00 -100.00 m=21474836.48"}},
        {"largest float",
         {{0, 0, 0}, {0, 0, 0}, largest, largest, largest, largest},
         Max,
         "2147483647",
         {"100.00 300.00 0.00 0.00 m=0.00"}},
        {"lowest float",
         {{1e300, 0, 0}, {0, 0, 0}, -largest, -largest, -largest, -largest},
         Min,
         {},
         {"100.00 300.00 2147483647.00 2147483647.00 m=0.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentDisplay display;
        const DrawnFrame drawn = display.Draw(c.aircraft);
        ExpectSampleFirst(drawn);
        ExpectTextsThenHandBack(display, drawn);
        EXPECT_EQ(drawn.clipperLines, c.lines);
        // Columns 50 and 350 hold the airspeed and height tapes with their readouts; the unit
        // texts stand at 65 and 335, so the filter passes them by.
        for (const std::int32_t x : {50, 350}) {
            std::vector<Text> expected = orbtest::TapeLabels(x, [&](int) { return c.tapeRow; });
            if (c.readout)
                expected.push_back({Font::Large, x, 93, *c.readout});
            EXPECT_TRUE(SameTexts(
                display.TextsWhere(drawn, [&](const Text& t) { return t.x == x; }), expected));
        }
        // Rows 0 and 180 belong to the heading and vertical-speed scales, which must stay without
        // labels in every case, the finite extremes included.
        EXPECT_EQ(display.TextsWhere(drawn, [](const Text& t) { return t.y == 0 || t.y == 180; }),
                  std::vector<Text>{});
    }
}

// Near the top of the 32-bit range only the labels whose rows pass it are held there.
TEST(Frame, HoldsOnlyTheTapeRowsBeyondTheRange) {
    InstrumentDisplay display;
    host::AircraftState aircraft;
    aircraft.heightAboveGround = 214748364800.0f; // exactly 2^31 after the scaling
    const DrawnFrame drawn = display.Draw(aircraft);
    const auto labels = display.TextsWhere(
        drawn, [](const Text& t) { return t.font == Font::Large && t.x == 350; });
    // The filter catches 38 tape labels and the readout, which shares their font and column and
    // comes last.
    ASSERT_EQ(labels.size(), 39u);
    EXPECT_EQ(labels[0], (Text{Font::Large, 350, 2147483381, "360"}));
    // A label v belongs on row 2147483648 + 93 - v. For 100 that is 2147483641, still within the
    // range; for 90 it is 2147483651, 4 past Max, so it is held at Max.
    EXPECT_EQ(labels[26], (Text{Font::Large, 350, 2147483641, "100"}));
    EXPECT_EQ(labels[27], (Text{Font::Large, 350, Max, "90"}));
    EXPECT_EQ(labels[37], (Text{Font::Large, 350, Max, "-10"}));
    // The readout keeps its own row; only its value, one past Max, is held.
    EXPECT_EQ(labels[38], (Text{Font::Large, 350, 93, "2147483647"}));
}
