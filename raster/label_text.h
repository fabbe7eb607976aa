// A numeric label's "%d" text made when compiling, for labels whose values are constants:
// copied into textBuffer in one move where formatting it would take a loop of divisions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The text and its NUL, the rest zero: every constant label of the display has at most
// six characters.
struct LabelText {
    char text[8];
};

constexpr LabelText MakeLabelText(std::int32_t value) {
    LabelText label{};
    char digits[7]{};
    int count = 0;
    std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < 7);
    int length = 0;
    if (value < 0)
        label.text[length++] = '-';
    while (count > 0)
        label.text[length++] = digits[--count];
    return label;
}

// A loop with a 32-bit counter that tests its bound before each pass and steps after it.
struct CountedLoop {
    std::int32_t first;
    std::int32_t end; // the counter stays below it
    std::int32_t step;

    constexpr std::size_t Passes() const {
        return static_cast<std::size_t>((end - first + step - 1) / step);
    }
};

// The texts of a loop's labels, one a pass: valueOf(i) for each counter i.
template <CountedLoop Loop, typename ValueOf>
constexpr std::array<LabelText, Loop.Passes()> LabelTable(ValueOf valueOf) {
    std::array<LabelText, Loop.Passes()> table{};
    std::size_t pass = 0;
    for (std::int32_t i = Loop.first; i < Loop.end; i += Loop.step)
        table[pass++] = MakeLabelText(valueOf(i));
    return table;
}

// True when every text ends before its last byte: a table with too long a value fails to
// compile where it is checked.
template <std::size_t Size> constexpr bool AllFit(const std::array<LabelText, Size>& table) {
    for (const LabelText& label : table)
        if (label.text[sizeof label.text - 1] != '\0')
            return false;
    return true;
}
