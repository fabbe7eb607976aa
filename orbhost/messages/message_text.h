// Text from outside, as a one-line message shows it: control characters escaped, so that
// a NUL cannot cut the line short and nothing moves the terminal, and long words cut.
#pragma once

#include <string>

namespace orbhost {

// Control characters as \t, \r, \n or \xHH; every other byte as it is.
std::string EscapedText(const std::string& text);

// A word of a scenario escaped, and cut after a few dozen characters with "..." after it.
std::string ShownWord(const std::string& word);

// The same in single quotes.
std::string QuotedWord(const std::string& word);

} // namespace orbhost
