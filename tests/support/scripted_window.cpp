/*
 * Plays a script to a live loop and records what the loop does in return. Each TakeInput advances
 * the turn that the rest is keyed by: it runs the turn's acts, hands over its inputs and follows a
 * resize in the client size. Held and QuitAsked read the script against that turn, and Show and
 * SetClientSize stamp their records with it. The clock moves only through WaitUntil, so a run does
 * not depend on real time.
 */
#include "tests/support/scripted_window.h"

#include <algorithm>

namespace orbhost {

namespace {

// FNV-1a over the size and the pixels.
std::uint64_t Digest(const Image& image) {
    std::uint64_t digest = 0xCBF29CE484222325u;
    // Takes the low byte first by shifting, so the digest does not depend on the machine's byte
    // order.
    const auto mix = [&](std::uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            digest ^= (word >> shift) & 0xFFu;
            digest *= 0x100000001B3u;
        }
    };
    mix(static_cast<std::uint32_t>(image.width));
    mix(static_cast<std::uint32_t>(image.height));
    for (const host::Pixel pixel : image.pixels)
        mix(pixel);
    return digest;
}

// How long past the script's last input a loop may fly before the window is closed on it.
constexpr std::int64_t RunOverTurns = 1000;

} // namespace

void ScriptedClock::MoveTo(Clock::time_point moment) {
    now_ = std::max(now_, moment);
}

std::vector<WindowInput> ScriptedWindow::InputsOf(std::int64_t turn) const {
    std::vector<WindowInput> inputs;
    for (const ScriptedInput& scripted : script_.inputs)
        if (scripted.turn == turn)
            inputs.push_back(scripted.input);
    return inputs;
}

std::vector<WindowInput> ScriptedWindow::TakeInput() {
    // turn_ starts at -1, so the first call is turn 0.
    ++turn_;
    for (const ScriptedAct& act : script_.acts)
        if (act.turn == turn_)
            act.act();
    std::vector<WindowInput> inputs = InputsOf(turn_);
    const auto last = std::max_element(
        script_.inputs.begin(), script_.inputs.end(),
        [](const ScriptedInput& a, const ScriptedInput& b) { return a.turn < b.turn; });
    // With the last input in turn 5, turn 1005 still runs as scripted and turn 1006 is the first
    // to get this Close; a script without inputs counts from turn 0.
    if (turn_ > (last == script_.inputs.end() ? 0 : last->turn) + RunOverTurns) {
        ranOver_ = true;
        inputs.push_back(WindowInput{.kind = InputKind::Close});
    }
    for (const WindowInput& input : inputs)
        if (input.kind == InputKind::Resize)
            client_ = input.size;
    return inputs;
}

bool ScriptedWindow::Held(std::int32_t key) const {
    return std::any_of(script_.held.begin(), script_.held.end(), [&](const HeldKey& held) {
        return held.key == key && held.from <= turn_ && turn_ < held.to;
    });
}

void ScriptedWindow::WaitUntil(LiveClock::Clock::time_point moment) {
    clock_.MoveTo(moment);
}

// The next turn's input is what the pilot has typed and the loop has not yet taken.
bool ScriptedWindow::QuitAsked() const {
    // Looked at, not taken: turn_ stays, and the next TakeInput hands over the same inputs.
    const std::vector<WindowInput> next = InputsOf(turn_ + 1);
    return std::any_of(next.begin(), next.end(), [](const WindowInput& input) {
        return input.kind == InputKind::Close ||
               (input.kind == InputKind::Key && input.key == keys::Escape);
    });
}

void ScriptedWindow::Show(const Image& screen) {
    shown_.push_back(Shown{turn_, screen.width, screen.height, Digest(screen)});
}

void ScriptedWindow::SetClientSize(std::int32_t width, std::int32_t height) {
    asked_.emplace_back(turn_, ClientArea{width, height});
    client_ = ClientArea{width, height};
}

std::string ScriptedWindow::TitleAt(std::int64_t turn) const {
    std::string title;
    // turn_ never goes back, so titles_ is in turn order and the last match is the newest.
    for (const Titled& titled : titles_)
        if (titled.turn <= turn)
            title = titled.title;
    return title;
}

} // namespace orbhost
