// What a batch run knows at its end that its report page shows: plain values, filled by the
// run and read by the page's builder alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbhost {

// One frame as the plug-in was handed it and as long as it took.
struct ReportFrame {
    std::int64_t frame = 0;
    double time = 0.0; // seconds into the scenario
    double pitch = 0.0;
    double roll = 0.0;
    double heading = 0.0;
    double airspeed = 0.0;
    double height = 0.0;
    double verticalSpeed = 0.0;
    double drawHookMicroseconds = 0.0; // the whole call
    double ownMicroseconds = 0.0;      // the plug-in's own part of it
    double servicesMicroseconds = 0.0; // the host's services it called
    std::string picture;               // the frame's picture, relative to the page; empty: none
};

// A moment of the scenario marked on the plots: a key frame, or an event delivered.
struct ReportMoment {
    double time = 0.0;
    std::string label; // "pitch 10", "key W"
};

struct RunReport {
    std::string title;                // the scenario's file name
    std::vector<std::string> summary; // the summary's lines, as the terminal shows them
    double rate = 0.0;                // frames a second: the frame budget is its inverse
    std::vector<ReportFrame> frames;  // by frame number
    std::vector<ReportMoment> keyFrames;
    std::vector<ReportMoment> events;
    int pictureWidth = 0; // of a frame's picture, the screen's size
    int pictureHeight = 0;
    std::string sheetFile; // the contact sheet, relative to the page; empty: none
    int sheetWidth = 0;
    int sheetHeight = 0;
    std::string animationFile; // the animation's frame file; empty: none was asked
    std::string gifFile;       // where the GIF maker's GIF would be, relative to the page
    std::vector<std::string> firstFrameCalls; // the call listing's lines
    std::vector<std::string> logHead;         // the first lines of the plug-in's log
};

} // namespace orbhost
