// UTF-8 text in the UTF-16 that the wide Windows functions take, for the Windows files of
// the host and orbhost: every name and title crosses into the system this one way.
#pragma once

#include <string>

namespace host {

// The text in UTF-16; a byte that is not UTF-8 becomes the replacement character.
std::wstring Wide(const std::string& text);

} // namespace host
