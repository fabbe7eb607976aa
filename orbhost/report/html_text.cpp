/*
 * Turns text, paths and bytes into strings that can stand in an HTML page. The functions share no
 * state and each goes through its input once, byte by byte. A path meant for an attribute is
 * encoded for the link first and escaped for HTML after that.
 */
#include "orbhost/report/html_text.h"

namespace orbhost {

std::string HtmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        case '\0':
            // U+FFFD in UTF-8, so the page has to be declared as UTF-8; other bytes past ASCII are
            // copied unchanged.
            escaped += "\xEF\xBF\xBD";
            break;
        default:
            escaped += c;
        }
    return escaped;
}

std::string UrlPathEscaped(std::string_view path) {
    constexpr const char* Hex = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : path) {
        // Unsigned, as a negative char would shift to a negative index into Hex. A space, 0x20,
        // gives "%20".
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                          c == '~' || c == '/';
        if (kept) {
            escaped += c;
            continue;
        }
        escaped += '%';
        escaped += Hex[byte >> 4];
        escaped += Hex[byte & 0xF];
    }
    return escaped;
}

std::string DataAddress(std::string_view type, const std::vector<unsigned char>& bytes) {
    constexpr const char* Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string address = "data:" + std::string(type) + ";base64,";
    // Four characters for each group of three bytes begun: 4 bytes need (4 + 2) / 3 * 4 = 8.
    address.reserve(address.size() + (bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Bytes past the end count as zero bits, and '=' marks them below: the single byte 0x4D
        // gives "TQ==".
        const unsigned long group = static_cast<unsigned long>(bytes[i]) << 16 |
                                    (left > 1 ? static_cast<unsigned long>(bytes[i + 1]) << 8 : 0) |
                                    (left > 2 ? bytes[i + 2] : 0);
        address += Alphabet[group >> 18 & 63];
        address += Alphabet[group >> 12 & 63];
        address += left > 1 ? Alphabet[group >> 6 & 63] : '=';
        address += left > 2 ? Alphabet[group & 63] : '=';
    }
    return address;
}

} // namespace orbhost
