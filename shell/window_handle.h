#pragma once

#include <cstdint>

// An opaque value of the host's: what OpenWindow returns and the hooks receive.
using WindowHandle = std::uint32_t;
