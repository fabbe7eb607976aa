// One display frame drawn by the real module from a chosen sample, with what it asked of
// the host and what its clipper printed.
#pragma once

#include "loaded_plugin.h"
#include "tests/support/display_colours.h"
#include "tests/support/stdout_lines.h"

#include <cstdint>
#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

namespace orbtest {

enum class Font { Large, Small, Other };

// A DrawText call as the layers see it: all it says but the frame, which every test of a
// whole frame checks on its own.
struct Text {
    Font font;
    std::int32_t x;
    std::int32_t y;
    std::string text;
    std::uint32_t colour = Green;
    bool operator==(const Text&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Text& t) {
    const char* font = t.font == Font::Large ? "large" : t.font == Font::Small ? "small" : "?";
    const auto flags = out.flags();
    out << "{" << font << " at " << t.x << ", " << t.y << " in " << std::hex << std::setw(6)
        << std::setfill('0') << t.colour << std::setfill(' ');
    out.flags(flags);
    return out << " \"" << t.text << "\"}";
}

struct DrawnFrame {
    std::vector<host::ServiceCall> calls;
    std::vector<std::string> clipperLines;
};

// The display opened in green in a fresh host; each Draw samples the given aircraft.
struct InstrumentDisplay {
    LoadedPlugin plugin;
    host::WindowHandle handle;
    std::uint64_t largeFont;
    std::uint64_t smallFont;
    host::GuardedFrame frame{400, 200};

    InstrumentDisplay()
        : handle(plugin.OpenDisplay().handle),
          largeFont(plugin.host.log.OfSlot(host::SlotLoadFont).at(0).args.at(0)),
          smallFont(plugin.host.log.OfSlot(host::SlotLoadFont).at(1).args.at(0)) {}

    DrawnFrame Draw(const host::AircraftState& aircraft) {
        host::Host& host = plugin.host;
        host.aircraft = aircraft;
        host.log.Clear();
        DrawnFrame drawn;
        drawn.clipperLines = StdoutLines([&] { host.Draw(handle, frame.frame()); });
        const auto calls = host.log.calls();
        drawn.calls.assign(calls.begin(), calls.end());
        return drawn;
    }

    Text AsText(const host::ServiceCall& call) const {
        const std::uint64_t record = call.args.at(1);
        const Font font = record == largeFont   ? Font::Large
                          : record == smallFont ? Font::Small
                                                : Font::Other;
        return {font, static_cast<std::int32_t>(call.args.at(2)),
                static_cast<std::int32_t>(call.args.at(3)), call.text,
                static_cast<std::uint32_t>(call.args.at(4))};
    }

    // Every text of the frame, in drawing order.
    std::vector<Text> Texts(const DrawnFrame& drawn) const {
        std::vector<Text> texts;
        for (const auto& call : drawn.calls)
            if (call.slot == host::SlotDrawText)
                texts.push_back(AsText(call));
        return texts;
    }

    // The texts that keep accepts, in drawing order.
    template <typename Keep>
    std::vector<Text> TextsWhere(const DrawnFrame& drawn, Keep keep) const {
        std::vector<Text> kept;
        for (const Text& t : Texts(drawn))
            if (keep(t))
                kept.push_back(t);
        return kept;
    }
};

} // namespace orbtest
