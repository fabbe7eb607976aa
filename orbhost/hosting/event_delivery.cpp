#include "orbhost/hosting/event_delivery.h"

#include "orbhost/messages/failure.h"

#include <string>

namespace orbhost {

bool DeliverEvent(const Event& event, ProgramHost& host) {
    switch (event.kind) {
    case EventKind::Key:
        host.host().PressKey(event.a);
        return true;
    case EventKind::Mouse:
        if (host.MouseInWindow(event.a, event.b))
            return true;
        Warn("no window is open for the mouse event of line " + std::to_string(event.line));
        return false;
    case EventKind::Screen:
        host.SetScreen(event.a, event.b);
        return true;
    case EventKind::StartHook:
        host.host().RunStartHook();
        return true;
    }
    return true;
}

} // namespace orbhost
