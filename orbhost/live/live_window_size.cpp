/*
 * Keeps the last known client size, from Resize inputs or its own requests, so that only a screen
 * of another size moves the window.
 */
#include "orbhost/live/live_window_size.h"

namespace orbhost {

void ClientSize::Take(const std::vector<WindowInput>& inputs) {
    for (const WindowInput& input : inputs)
        if (input.kind == InputKind::Resize)
            client_ = input.size;
}

void ClientSize::Fit(LiveWindow& window, const Image& screen) {
    if (screen.width == client_.width && screen.height == client_.height)
        return;
    window.SetClientSize(screen.width, screen.height);
    // Noted as asked for, before the window confirms it.
    client_ = ClientArea{screen.width, screen.height};
}

} // namespace orbhost
