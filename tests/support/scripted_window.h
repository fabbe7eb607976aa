// A live window of a test's own: it reports the inputs of a script at the loop's turns the
// script gives, holds keys over spans of turns, tells the time by a clock that moves only
// when the loop waits, and keeps what it was asked to show. A turn is one call of TakeInput:
// one frame run or held, or a frame the plug-in faulted in.
#pragma once

#include "orbhost/live/live_clock.h"
#include "orbhost/live/live_window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orbhost {

struct ScriptedInput {
    std::int64_t turn;
    WindowInput input;
};

// A key held down from the turn from up to, not with, the turn to.
struct HeldKey {
    std::int32_t key;
    std::int64_t from;
    std::int64_t to;
};

// Something the test does at the start of a turn, before its input is taken: a new build
// of the plug-in written, say.
struct ScriptedAct {
    std::int64_t turn;
    std::function<void()> act;
};

struct Script {
    std::vector<ScriptedInput> inputs;
    std::vector<HeldKey> held;
    std::vector<ScriptedAct> acts;
};

// Moves only when told to; starts at the clock's zero.
class ScriptedClock final : public LiveClock {
  public:
    Clock::time_point Now() const override { return now_; }
    // Never back: a moment already past leaves the clock where it is.
    void MoveTo(Clock::time_point moment);

  private:
    Clock::time_point now_{};
};

class ScriptedWindow final : public LiveWindow {
  public:
    struct Shown {
        std::int64_t turn;
        std::int32_t width;
        std::int32_t height;
        std::uint64_t pixels; // a digest of the pixels: equal pictures, equal digests
    };
    struct Titled {
        std::int64_t turn;
        std::string title;
    };

    ScriptedWindow(ClientArea client, Script script)
        : client_(client), script_(std::move(script)) {}

    ClientArea Client() const override { return client_; }
    std::vector<WindowInput> TakeInput() override;
    bool Held(std::int32_t key) const override;
    // Moves the clock to the moment, as if the wait had passed.
    void WaitUntil(LiveClock::Clock::time_point moment) override;
    bool QuitAsked() const override;
    void Show(const Image& screen) override;
    void SetTitle(const std::string& utf8) override { titles_.push_back(Titled{turn_, utf8}); }
    void SetClientSize(std::int32_t width, std::int32_t height) override;

    const LiveClock& clock() const { return clock_; }
    // Whether the loop flew on long after the script's last input, and was closed then: a
    // loop that misses the script's Esc ends all the same.
    bool ranOver() const { return ranOver_; }
    // The turns taken; the turn of an Esc is the last.
    std::int64_t turns() const { return turn_ + 1; }
    const std::vector<Shown>& shown() const { return shown_; }
    const std::vector<Titled>& titles() const { return titles_; }
    // The title set last in or before the turn; empty before the first.
    std::string TitleAt(std::int64_t turn) const;
    // The client sizes the loop asked for, with the turns it asked in.
    const std::vector<std::pair<std::int64_t, ClientArea>>& sizesAsked() const { return asked_; }

  private:
    std::vector<WindowInput> InputsOf(std::int64_t turn) const;

    ClientArea client_;
    Script script_;
    ScriptedClock clock_;
    std::int64_t turn_ = -1;
    bool ranOver_ = false;
    std::vector<Shown> shown_;
    std::vector<Titled> titles_;
    std::vector<std::pair<std::int64_t, ClientArea>> asked_;
};

} // namespace orbhost
