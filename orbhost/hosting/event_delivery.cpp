/*
 * Passes one scenario event to the matching call of the host, where only a mouse event can fail to
 * be delivered.
 */
#include "orbhost/hosting/event_delivery.h"

#include "orbhost/messages/failure.h"

#include <string>

namespace orbhost {

bool DeliverEvent(const Event& event, ProgramHost& host) {
    switch (event.kind) {
    case EventKind::Key:
        host.host().PressKey(event.key);
        return true;
    case EventKind::Mouse:
        if (host.MouseInWindow(event.x, event.y))
            return true;
        Warn("no window is open for the mouse event of line " + std::to_string(event.line));
        return false;
    case EventKind::Screen:
        host.SetScreen(event.width, event.height);
        return true;
    case EventKind::StartHook:
        host.host().RunStartHook();
        return true;
    }
    // Every case above returns, so only a kind without a case gets here, and it counts as
    // delivered.
    return true;
}

} // namespace orbhost
