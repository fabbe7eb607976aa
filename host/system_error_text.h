// The system's words for why a call failed, for one-line messages.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The text of a Windows error code, without the line break and full stop at its end; on
// other systems, and for a code without text, "system error CODE".
std::string WindowsErrorText(std::uint32_t code);

} // namespace host
