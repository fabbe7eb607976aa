// What the Windows crash guard shares with the traps of the plug-in's imports.
#pragma once

#include <cstdint>

namespace host {

// The trap of the plug-in's SetUnhandledExceptionFilter: the filter is kept to be told
// (GuardWarning), never set, and the one it set before is handed back.
void* SetPluginFilter(void* filter);
// The host's thread, as the system numbers it.
std::uint32_t CallingThreadId();

} // namespace host
