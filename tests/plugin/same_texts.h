// Compares two lists of texts and, when they differ, says how: the counts and the first
// call that differs, in full, where gtest would print both lists cut short.
#pragma once

#include "instrument_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace orbtest {

inline ::testing::AssertionResult SameTexts(const std::vector<Text>& actual,
                                            const std::vector<Text>& expected) {
    const std::size_t common = std::min(actual.size(), expected.size());
    std::size_t first = 0;
    while (first < common && actual[first] == expected[first])
        ++first;
    if (first == common && actual.size() == expected.size())
        return ::testing::AssertionSuccess();
    std::ostringstream what;
    what << actual.size() << " texts where " << expected.size() << " were expected; the first "
         << "difference is text " << first << ": ";
    if (first < actual.size())
        what << actual[first];
    else
        what << "none";
    what << " where ";
    if (first < expected.size())
        what << expected[first];
    else
        what << "none";
    what << " was expected";
    return ::testing::AssertionFailure() << what.str();
}

} // namespace orbtest
