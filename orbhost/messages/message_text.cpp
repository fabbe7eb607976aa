/*
 * Makes outside text fit for a one-line message by replacing control bytes and shortening long
 * words. Words are cut before they are escaped, so no escape is split, but the result can be
 * longer than the limit.
 */
#include "orbhost/messages/message_text.h"

#include <cstdio>

namespace orbhost {

namespace {

constexpr std::size_t LongestWordShown = 40;

} // namespace

std::string EscapedText(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t')
            shown += "\\t";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\n')
            shown += "\\n";
        else if (byte < 0x20 || byte == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else
            shown += c;
    }
    return shown;
}

std::string ShownWord(const std::string& word) {
    if (word.size() <= LongestWordShown)
        return EscapedText(word);
    // Cut before a character, not inside one of several bytes.
    std::size_t cut = LongestWordShown;
    // UTF-8 continuation bytes have the form 10xxxxxx. If a three-byte character starts at 39,
    // byte 40 is one of them and the cut moves back to 39.
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80)
        --cut;
    return EscapedText(word.substr(0, cut)) + "...";
}

std::string QuotedWord(const std::string& word) {
    return "'" + ShownWord(word) + "'";
}

} // namespace orbhost
