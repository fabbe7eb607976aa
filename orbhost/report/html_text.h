// Text put into an HTML page: whatever it holds, it reads as text and never as markup, and a
// file name in a link leads to that file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbhost {

// The text with &, <, >, " and ' as character references, fit for an element's text and for
// an attribute's value in either quotes. A NUL, which a page cannot hold, is U+FFFD.
std::string HtmlEscaped(std::string_view text);

// A relative path as a link's address: every byte but letters, digits, "-._~" and "/"
// percent-encoded, so that "#", "?", "%" and spaces in a file name stay part of it.
std::string UrlPathEscaped(std::string_view path);

// The bytes as a data: address of the given type, in base64.
std::string DataAddress(std::string_view type, const std::vector<unsigned char>& bytes);

} // namespace orbhost
