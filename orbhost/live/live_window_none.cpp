// Builds without a live window of their own: the live mode is the Windows build's.
#include "orbhost/live/live_window.h"

namespace orbhost {

host::Result<std::unique_ptr<LiveWindow>> OpenLiveWindow(const std::string&, std::int32_t,
                                                         std::int32_t) {
    return host::Failure{"live mode needs the Windows build (orbhost.exe, also under Wine)"};
}

} // namespace orbhost
