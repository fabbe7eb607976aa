// Playing a scenario: frame after frame the aircraft is set, the events that are due are
// delivered, every open window is drawn, and the chosen frames become pictures.
#pragma once

#include "host/program/contact_sheet.h"
#include "host/program/program_host.h"
#include "host/program/scenario.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orbhost {

struct PlayOptions {
    std::filesystem::path outFolder;
    int every = 0;      // a picture of every Nth frame; 0 none
    int sheetCount = 0; // frames for the contact sheet
    std::filesystem::path
        callsFile; // where the first drawn frame's host calls are listed; empty none
};

struct PlayResult {
    std::int64_t frames = 0;
    int pictures = 0;
    std::vector<SheetFrame> sheet;
    std::string error; // empty when every picture was written
};

// The number of the last frame: frames are 1/rate seconds apart from time 0 to the end.
std::int64_t LastFrameOf(const Scenario& scenario);

// The name of frame n's picture: frame_00042.png.
std::string PictureName(std::int64_t frame);

PlayResult Play(const Scenario& scenario, ProgramHost& host, const PlayOptions& options);

} // namespace orbhost
