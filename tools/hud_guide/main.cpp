// orb_hud_guide SCENARIO PLUGIN FONTS OUT: flies the scenario to its end with the plug-in,
// then writes the display's window from the last frame as a guide that names its parts.
#include "orbhost/hosting/event_delivery.h"
#include "orbhost/hosting/program_host.h"
#include "orbhost/output/png_writer.h"
#include "orbhost/scenario/interpolation.h"
#include "orbhost/scenario/scenario_file.h"
#include "tools/hud_guide/callouts.h"

#include <cstdio>
#include <filesystem>

namespace {

// Returns the exit status 1, so a caller can report and leave main in one statement.
int Fail(const std::string& why) {
    std::fprintf(stderr, "orb_hud_guide: %s\n", why.c_str());
    return 1;
}

// The display's window as the last frame of the scenario shows it over the outside view.
host::Result<orbhost::Image> DisplayAtEnd(const orbhost::Scenario& scenario,
                                          orbhost::ProgramHost& host) {
    // The screen size comes before the events because the plug-in's StartHook reads it when W
    // opens the display: 800 x 600 puts the window at 200, 200.
    host.SetScreen(scenario.screenWidth, scenario.screenHeight);
    // Set once, to the values at the scenario's end; the loop below doesn't step them to each
    // event's time.
    host.SetAircraft(orbhost::ValuesAt(scenario.keyFrames, scenario.end));
    // The events decide what is left to picture: one W leaves the display green, a second turns it
    // red and a third closes it.
    for (const orbhost::Event& event : scenario.events)
        orbhost::DeliverEvent(event, host);
    host.DrawFrame(true);
    // Also keeps front() below from being called on an empty list.
    if (host.host().windows().empty())
        return host::Failure{"the scenario leaves no window of the plug-in's open"};
    const host::Window& window = host.host().windows().front();
    const orbhost::Image& screen = host.screen();
    // Keeps the copy below inside the screen. A window flush with an edge passes: 400 wide at x
    // 400 on an 800 screen ends at 800.
    if (window.x < 0 || window.y < 0 || window.x + window.width > screen.width ||
        window.y + window.height > screen.height)
        return host::Failure{"the plug-in's window lies partly off the screen"};
    orbhost::Image display(window.width, window.height);
    for (std::int32_t y = 0; y < window.height; ++y)
        for (std::int32_t x = 0; x < window.width; ++x)
            display.At(x, y) = screen.At(window.x + x, window.y + y);
    return display;
}

} // namespace

int main(int argc, char** argv) {
    // Four arguments plus the program's own name.
    if (argc != 5)
        return Fail("usage: orb_hud_guide SCENARIO PLUGIN FONTS OUT.png");
    // Scenario and font are read before the host starts, so a bad file ends the run before the
    // plug-in is started.
    const auto scenario = orbhost::ReadScenarioFile(argv[1]);
    if (!scenario)
        return Fail(scenario.error());
    const std::filesystem::path fonts = argv[3];
    const auto font = orbhost::ReadFontFile(fonts / "FTASCI10.RAW");
    if (!font)
        return Fail(font.error());
    orbhost::ProgramHost host(fonts);
    if (const auto started = host.Start(argv[2]); !started)
        return Fail(started.error());
    const auto display = DisplayAtEnd(*scenario, host);
    if (!display)
        return Fail(display.error());
    if (const auto written =
            orbhost::WritePng(argv[4], orbguide::AnnotatedDisplay(*display, *font));
        !written)
        return Fail(written.error());
    return 0;
}
