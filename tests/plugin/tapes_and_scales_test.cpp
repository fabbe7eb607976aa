/*
 * Draws a frame for each sampled aircraft value and compares the texts in it with lists built
 * here. For the two tapes, ExpectedTape works out the whole list from the converted value and
 * ExpectTape draws and compares. The two horizontal scales go through ExpectScale, which takes the
 * few visible labels straight from the case. Order counts as well as content, so a change in
 * drawing order fails too.
 */
#include "instrument_frame.h"
#include "same_texts.h"
#include "tape_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using orbtest::DrawnFrame;
using orbtest::Font;
using orbtest::InstrumentDisplay;
using orbtest::SameTexts;
using orbtest::Text;

namespace {

// A label's row as a fixed number, which catches a mistake that ExpectedTape's formula and the
// plug-in might share.
struct Anchor {
    const char* label;
    std::int32_t row;
};

struct TapeCase {
    float sampled;
    float converted; // after the tape's unit scaling
    std::vector<Anchor> anchors;
    // Present only when the converted value is above 360, and cut to whole units: 385.03241 reads
    // "385".
    std::optional<std::string> readout;
};

struct Tape {
    float host::AircraftState::*field;
    std::int32_t labelX;
    Text caption;
};

const Tape AirspeedTape{&host::AircraftState::airspeed, 50, {Font::Small, 65, 17, " KTAS"}};
const Tape HeightTape{&host::AircraftState::heightAboveGround, 350, {Font::Small, 335, 17, "AGL"}};

// The tape's texts as the layer draws them: 38 labels from 360 down to -10, one row per
// unit below the value's row 93, then the caption, then the readout beyond the top label.
std::vector<Text> ExpectedTape(const Tape& tape, const TapeCase& c) {
    // i is minus the label's number, so "0" at 59.235756 lands at 0 + 59.235756 + 93 = 152.24, row
    // 152.
    std::vector<Text> texts = orbtest::TapeLabels(tape.labelX, [&](int i) {
        return static_cast<std::int32_t>(std::trunc(static_cast<double>(i) + c.converted + 93.0));
    });
    texts.push_back(tape.caption);
    if (c.readout)
        texts.push_back({Font::Large, tape.labelX, 93, *c.readout});
    return texts;
}

// The ASSERT inside needs a void function; when it fails, the remaining cases are skipped too.
void ExpectTape(const Tape& tape, const std::vector<TapeCase>& cases) {
    for (const TapeCase& c : cases) {
        SCOPED_TRACE(c.sampled);
        InstrumentDisplay display;
        host::AircraftState aircraft;
        aircraft.*tape.field = c.sampled;
        const DrawnFrame drawn = display.Draw(aircraft);
        // Takes every large text in the tape's column, so a readout drawn when none is due also
        // fails.
        const auto texts = display.TextsWhere(drawn, [&](const Text& t) {
            return (t.font == Font::Large && t.x == tape.labelX) || t == tape.caption;
        });
        EXPECT_TRUE(SameTexts(texts, ExpectedTape(tape, c)));
        for (const Anchor& anchor : c.anchors) {
            // At 360.01 the readout repeats the top label's text; the label is drawn first, so the
            // search finds the label.
            const auto label = std::find_if(texts.begin(), texts.end(),
                                            [&](const Text& t) { return t.text == anchor.label; });
            ASSERT_NE(label, texts.end()) << anchor.label;
            EXPECT_EQ(label->y, anchor.row) << anchor.label;
        }
    }
}

struct ScaleCase {
    float sampled;
    std::vector<std::pair<const char*, std::int32_t>> labels; // text and x, in drawing order
};

// Font and row together pick out the scale: the tapes' captions are small too, but stand in row
// 17. A case with no labels expects an empty scale.
void ExpectScale(float host::AircraftState::*field, std::int32_t row,
                 const std::vector<ScaleCase>& cases) {
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.sampled);
        InstrumentDisplay display;
        host::AircraftState aircraft;
        aircraft.*field = c.sampled;
        const DrawnFrame drawn = display.Draw(aircraft);
        std::vector<Text> expected;
        for (const auto& [text, x] : c.labels)
            expected.push_back({Font::Small, x, row, text});
        EXPECT_TRUE(SameTexts(
            display.TextsWhere(drawn,
                               [&](const Text& t) { return t.font == Font::Small && t.y == row; }),
            expected));
    }
}

} // namespace

TEST(AirspeedTape, SlidesItsLabelsWithTheSpeedInKnots) {
    ExpectTape(AirspeedTape, {{0.0f, 0.0f, {{"360", -267}, {"0", 93}, {"-10", 103}}, {}},
                              // Rows truncate toward zero: -207.76 gives -207.
                              {100.0f, 59.235756f, {{"0", 152}, {"360", -207}}, {}},
                              {650.0f, 385.03241f, {{"360", 118}}, "385"},
                              // Converts to exactly 360: not beyond the top label, so no readout.
                              {0x1.2fdedap+9f, 360.0f, {{"360", 93}}, {}},
                              {-300.0f, -177.70728f, {{"-10", -74}, {"0", -84}}, {}}});
}

TEST(HeightTape, SlidesItsLabelsWithTheHeightInHundreds) {
    // 1234 becomes 12.34, so "10" stands at -10 + 12.34 + 93 = 95.34, row 95. The last two cases
    // straddle the readout's limit.
    ExpectTape(HeightTape, {{1234.0f, 12.34f, {{"10", 95}, {"0", 105}}, {}},
                            {40000.0f, 400.0f, {{"360", 133}}, "400"},
                            {36000.0f, 360.0f, {{"360", 93}}, {}},
                            {36001.0f, 360.01f, {{"360", 93}}, "360"}});
}

// Labels 50 pixels apart, drawn only with their offset strictly between -100 and 120; the
// counters beyond a full circle show wrapped values.
TEST(HeadingScale, ShowsTheLabelsAroundTheHeading) {
    // A label stands at 200 + 10 * (heading - counter). At heading 2, counter 10 has offset -80
    // and x 120, while counter -10, shown as "350", would have offset 120, the excluded bound.
    ExpectScale(&host::AircraftState::heading, 0,
                {{0.0f, {{"5", 150}, {"0", 200}, {"355", 250}, {"350", 300}}},
                 {2.0f, {{"10", 120}, {"5", 170}, {"0", 220}, {"355", 270}}},
                 // Converted to 19.999998: offsets -80 and 70 round to whole pixels in
                 // single precision, 119.999998 rounds to the bound 120 and is dropped.
                 {0x1.fffffep+0f, {{"10", 120}, {"5", 169}, {"0", 219}, {"355", 270}}},
                 {0.5f, {{"10", 105}, {"5", 155}, {"0", 205}, {"355", 255}, {"350", 305}}},
                 {359.0f, {{"5", 140}, {"360", 190}, {"355", 240}, {"350", 290}}},
                 {180.0f, {{"185", 150}, {"180", 200}, {"175", 250}, {"170", 300}}},
                 {-20.0f, {}},
                 {400.0f, {}}});
}

TEST(VerticalSpeedScale, ShowsTheLabelsAroundSixtyTimesTheSpeed) {
    // Ten units make a pixel: a speed of 10 scales to 600, so "500" stands at 200 + (600 - 500) /
    // 10 = 210. The labels end at 15000 either way; 270 scales to 16200, which puts even that one
    // at the excluded offset 120.
    ExpectScale(&host::AircraftState::verticalSpeed, 180,
                {{0.0f, {{"500", 150}, {"0", 200}, {"-500", 250}, {"-1000", 300}}},
                 {10.0f, {{"1500", 110}, {"1000", 160}, {"500", 210}, {"0", 260}, {"-500", 310}}},
                 {250.0f, {{"15000", 200}, {"14500", 250}, {"14000", 300}}},
                 {-250.0f, {{"-14500", 150}, {"-15000", 200}}},
                 {270.0f, {}}});
}
