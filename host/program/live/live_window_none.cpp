// Builds without a live window of their own: the live mode is the Windows build's.
#include "host/program/live/live_window.h"

namespace orbhost {

WindowOpened OpenLiveWindow(const std::string&, std::int32_t, std::int32_t) {
    return WindowOpened{nullptr, "live mode needs the Windows build (orbhost.exe, also under "
                                 "Wine)"};
}

} // namespace orbhost
