/*
 * Reads a scenario's text line by line into a Scenario, or fails with the file name, the line and
 * the reason of the first error. ParseScenario cuts each line into words and hands them to one
 * Parser, which keeps what spans lines: the last time named, the values carried between key frames
 * and which settings were given. The helpers convert single words and throw Bad, which
 * ParseScenario catches and turns into the failure. Finish runs once after the last line, because
 * the end can be checked only when every time is known.
 */
#include "orbhost/scenario/scenario.h"

#include "orbhost/messages/message_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace orbhost {

namespace {

// In frames a second. The error message in Take spells out 1000, so the two have to change
// together.
constexpr double HighestRate = 1000.0;
// A scenario's lines come one by one; a UTF-8 editor may put this mark before the first.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// A line's words and where the line is, for errors.
struct Line {
    std::vector<std::string> words;
    int number;
};

// A parse error travels as an exception inside the parser only.
struct Bad {
    std::string what;
    int line = 0; // 0: the line being read
};

// A # starts a comment even inside a word: "pitch 10#up" gives pitch and 10. Without one, find
// returns npos and the whole line is kept. Reading with >> also drops tabs and the carriage return
// of a CRLF line end.
std::vector<std::string> WordsOf(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// A number's text: whole, or out of range (beyond a double, or too small to be told from 0).
template <typename Number>
Number ReadNumber(const std::string& word, const char* what, const char* kind) {
    Number value{};
    // from_chars stops at the first character it cannot use, so 12x reads as 12 with end on the x;
    // whole is what refuses it. A leading plus sign is not accepted.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    const bool whole = end == word.data() + word.size();
    // Both conditions are needed: 1e999 is out of range, while 1e999x is reported as not being a
    // number.
    if (error == std::errc::result_out_of_range && whole)
        throw Bad{std::string(what) + " " + QuotedWord(word) + " is out of range"};
    if (error != std::errc() || !whole)
        throw Bad{std::string(what) + " " + QuotedWord(word) + " is not " + kind};
    return value;
}

double NumberOf(const std::string& word, const char* what) {
    const double value = ReadNumber<double>(word, what, "a number");
    // from_chars reads the words inf and nan as doubles, and a nan would slip through later range
    // checks, since its comparisons are false.
    if (!std::isfinite(value))
        throw Bad{std::string(what) + " " + QuotedWord(word) + " is not a number"};
    return value;
}

std::int32_t IntegerOf(const std::string& word, const char* what) {
    return ReadNumber<std::int32_t>(word, what, "a whole number");
}

// A time or the end, within the longest scenario.
double TimeOf(const std::string& word, const char* what) {
    const double time = NumberOf(word, what);
    // Only the upper side is checked here. TakeAt refuses negative times, and a negative end fails
    // in Finish, as lastTime_ is never below 0.
    if (time > LongestScenario)
        throw Bad{std::string(what) + " " + ShownWord(word) + " is beyond " +
                  std::to_string(static_cast<int>(LongestScenario)) +
                  " s (a day), the longest a scenario may run"};
    return time;
}

// Decides between TakeEvent and TakeKeyFrame. A word added here needs its own branch in TakeEvent,
// whose last branch takes whatever is left as starthook.
bool IsEventWord(const std::string& word) {
    return word == "key" || word == "mouse" || word == "screen" || word == "starthook";
}

Bad SharedLine(const std::string& eventWord) {
    return Bad{"an event cannot share a line with a key frame; give " + QuotedWord(eventWord) +
               " a line of its own"};
}

void ExpectCount(const std::vector<std::string>& words, std::size_t first, std::size_t count,
                 const char* usage) {
    // The subtraction is unsigned, so callers must have at least first words; TakeAt sees to that
    // with its minimum of three.
    if (words.size() - first != count)
        throw Bad{std::string("expected '") + usage + "'"};
}

// A key by its code, or by the character of a letter or digit key.
std::int32_t KeyCodeOf(const std::string& word) {
    // A single digit is taken as the key's character, not as a code: 5 gives 53, and w gives 87
    // just as W does. Code 5 itself can be written 05.
    if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0])))
        return std::toupper(static_cast<unsigned char>(word[0]));
    return IntegerOf(word, "key code");
}

std::int32_t ScreenSideOf(const std::string& word) {
    const std::int32_t side = IntegerOf(word, "screen size");
    if (side < 1 || side > LargestScreenSide)
        throw Bad{"screen size " + ShownWord(word) + " is not between 1 and " +
                  std::to_string(LargestScreenSide)};
    return side;
}

Inverted InvertedOf(const std::string& word) {
    if (word == "yes")
        return Inverted::Yes;
    if (word == "no")
        return Inverted::No;
    if (word == "auto")
        return Inverted::Auto;
    throw Bad{"inverted " + QuotedWord(word) + " is not yes, no or auto"};
}

// Gives the place to write a field's value, or null if the name is not one of the numbers. Null
// also comes back for inverted, which is not a double, so callers test for that name themselves.
double* FieldOf(FlightValues& values, const std::string& name) {
    if (name == "pitch")
        return &values.pitch;
    if (name == "roll")
        return &values.roll;
    if (name == "airspeed")
        return &values.airspeed;
    if (name == "height")
        return &values.height;
    if (name == "heading")
        return &values.heading;
    if (name == "vspeed")
        return &values.verticalSpeed;
    return nullptr;
}

class Parser {
  public:
    void Take(const Line& line);
    void Finish();
    Scenario scenario;

  private:
    void TakeAt(const std::vector<std::string>& words, int number);
    void TakeEvent(const std::vector<std::string>& words, double time, int number);
    void TakeKeyFrame(const std::vector<std::string>& words, double time);
    void Once(bool& given, const char* word);

    // The time of the latest at line; times may not fall below it.
    double lastTime_ = 0.0;
    // Kept for Finish, which may find the end wrong many lines after it was read.
    int endLine_ = 0;
    double end_ = 0.0;
    bool rateGiven_ = false, screenGiven_ = false, endGiven_ = false;
    // The values of the latest key frame, where the next one starts.
    FlightValues carried_;
};

void Parser::Once(bool& given, const char* word) {
    if (given)
        throw Bad{QuotedWord(word) + " is given twice"};
    given = true;
}

void Parser::Take(const Line& line) {
    // There must be at least one word; ParseScenario skips blank and comment lines.
    const std::vector<std::string>& words = line.words;
    const std::string& word = words[0];
    if (word == "rate") {
        ExpectCount(words, 1, 1, "rate FRAMES-PER-SECOND");
        Once(rateGiven_, "rate");
        scenario.rate = NumberOf(words[1], "rate");
        if (scenario.rate <= 0.0 || scenario.rate > HighestRate)
            throw Bad{"rate " + ShownWord(words[1]) + " is not above 0 and at most 1000"};
    } else if (word == "screen") {
        ExpectCount(words, 1, 2, "screen WIDTH HEIGHT");
        Once(screenGiven_, "screen");
        scenario.screenWidth = ScreenSideOf(words[1]);
        scenario.screenHeight = ScreenSideOf(words[2]);
    } else if (word == "end") {
        ExpectCount(words, 1, 1, "end SECONDS");
        Once(endGiven_, "end");
        end_ = TimeOf(words[1], "end");
        endLine_ = line.number;
    } else if (word == "at") {
        TakeAt(words, line.number);
    } else {
        throw Bad{"unknown word " + QuotedWord(word) + " (expected rate, screen, end or at)"};
    }
}

void Parser::TakeAt(const std::vector<std::string>& words, int number) {
    if (words.size() < 3)
        throw Bad{"expected 'at SECONDS' and a key frame or an event"};
    const double time = TimeOf(words[1], "time");
    if (time < 0.0)
        throw Bad{"time " + ShownWord(words[1]) + " is negative"};
    // Equal times pass, so a key frame and events can share a moment on separate lines.
    // LastFrameOf and FrameClock::Due rely on events being in this order.
    if (time < lastTime_)
        throw Bad{"time " + ShownWord(words[1]) + " is earlier than the line before"};
    const std::string& what = words[2];
    if (IsEventWord(what))
        TakeEvent(words, time, number);
    else
        TakeKeyFrame(words, time);
    lastTime_ = time;
}

void Parser::TakeEvent(const std::vector<std::string>& words, double time, int number) {
    const std::string& what = words[2];
    FlightValues unused;
    // Done before the words are counted, so that "at 1 key W pitch 10" is told about sharing a
    // line rather than about a wrong count. FieldOf serves only to recognise a name here, and
    // nothing is written to unused.
    for (std::size_t i = 3; i < words.size(); ++i)
        if (FieldOf(unused, words[i]) != nullptr || words[i] == "inverted")
            throw SharedLine(what);
    // The kind stays StartHook unless a branch below changes it.
    Event event{.time = time, .kind = EventKind::StartHook, .line = number};
    if (what == "key") {
        ExpectCount(words, 3, 1, "at SECONDS key CODE");
        event.kind = EventKind::Key;
        event.key = KeyCodeOf(words[3]);
    } else if (what == "mouse") {
        ExpectCount(words, 3, 2, "at SECONDS mouse X Y");
        event.kind = EventKind::Mouse;
        event.x = IntegerOf(words[3], "mouse x");
        event.y = IntegerOf(words[4], "mouse y");
    } else if (what == "screen") {
        ExpectCount(words, 3, 2, "at SECONDS screen WIDTH HEIGHT");
        event.kind = EventKind::Screen;
        event.width = ScreenSideOf(words[3]);
        event.height = ScreenSideOf(words[4]);
    } else {
        ExpectCount(words, 3, 0, "at SECONDS starthook");
    }
    scenario.events.push_back(event);
}

void Parser::TakeKeyFrame(const std::vector<std::string>& words, double time) {
    // Interpolation divides by the time between neighbouring key frames, so two may not have the
    // same time. As times never fall, comparing with the last one is enough.
    if (!scenario.keyFrames.empty() && scenario.keyFrames.back().time == time)
        throw Bad{"a key frame at " + ShownWord(words[1]) + " is given already"};
    // Fields the line does not name keep their earlier values: after "at 0 pitch 10 roll 5", the
    // line "at 2 pitch 20" still has roll 5.
    FlightValues values = carried_;
    std::vector<std::string> seen;
    bool onward = false;
    for (std::size_t i = 2; i < words.size(); i += 2) {
        const std::string& name = words[i];
        if (IsEventWord(name))
            throw SharedLine(name);
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            throw Bad{QuotedWord(name) + " is given twice"};
        seen.push_back(name);
        if (name == "onward") {
            // The values go on along the line through the previous key frame and this one, which
            // takes two points.
            if (scenario.keyFrames.empty())
                throw Bad{"'onward' needs a key frame before it"};
            onward = true;
            // Together with the loop's step of two this moves on by one word. As i is at least 2
            // here, it cannot wrap below zero.
            --i; // a word without a value
            continue;
        }
        double* field = FieldOf(values, name);
        if (field == nullptr && name != "inverted")
            throw Bad{"unknown word " + QuotedWord(name) +
                      " (expected pitch, roll, inverted, airspeed, height, heading, vspeed, "
                      "onward, key, mouse, screen or starthook)"};
        if (i + 1 >= words.size())
            throw Bad{QuotedWord(name) + " has no value"};
        // Null can only mean inverted now, as other unknown names were refused above.
        if (field == nullptr)
            values.inverted = InvertedOf(words[i + 1]);
        else
            *field = NumberOf(words[i + 1], name.c_str());
    }
    // The onward flag is not carried over; it holds for this key frame alone.
    carried_ = values;
    scenario.keyFrames.push_back(KeyFrame{time, values, onward});
}

void Parser::Finish() {
    if (endGiven_ && end_ < lastTime_)
        throw Bad{"end is earlier than the last time the scenario names", endLine_};
    // Without an end line end_ is 0 and the scenario ends at its last time; with "end 10" and a
    // last time of 4 it ends at 10.
    scenario.end = std::max(end_, lastTime_);
}

} // namespace

host::Result<Scenario> ParseScenario(const std::string& text, const std::string& fileName) {
    Parser parser;
    // Left in place, the mark would stick to the first word and make it unknown.
    std::istringstream in(text.starts_with(ByteOrderMark) ? text.substr(ByteOrderMark.size())
                                                          : text);
    // Declared outside the try so that the handler can name the line; blank and comment lines
    // count too.
    int number = 0;
    try {
        for (std::string line; std::getline(in, line);) {
            ++number;
            Line words{WordsOf(line), number};
            if (!words.words.empty())
                parser.Take(words);
        }
        parser.Finish();
    } catch (const Bad& bad) {
        // Only Finish sets a line of its own, that of the end; for other errors the line last read
        // is the one at fault.
        const int where = bad.line != 0 ? bad.line : number;
        return host::Failure{fileName + ":" + std::to_string(where) + ": " + bad.what};
    }
    return parser.scenario;
}

} // namespace orbhost
