// The display's two colours as the tests expect them, 0x00RRGGBB: one place to change them.
#pragma once

#include <cstdint>

namespace orbtest {

constexpr std::uint32_t Green = 0x00FF00;
constexpr std::uint32_t Red = 0xFF0000;

} // namespace orbtest
