// A state with a global that its snapshot forgets, for the snapshot check to reject.
#include <cstdint>

std::int32_t windowX = 312;
std::int32_t forgottenCounter = 0;

struct PluginState {
    std::int32_t windowX;
};

PluginState CapturePluginState() {
    return {windowX};
}

void RestorePluginState(const PluginState& state) {
    windowX = state.windowX;
}
