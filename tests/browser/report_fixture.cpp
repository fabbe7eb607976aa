// Writes a run's report page from a run made up by hand into a folder, with the pictures it
// links, for the browser to open: a small flight whose figures are easy to follow, texts
// that would break the page unless escaped, and no GIF yet.
#include "orbhost/output/file_writing.h"
#include "orbhost/output/png_writer.h"
#include "orbhost/report/report_page.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace orbhost;

namespace {

constexpr int PictureWidth = 64, PictureHeight = 48;

// A picture of its own colour for each frame that has one, so that a wrong one shows.
Image FramePicture(std::int64_t frame) {
    return Image(PictureWidth, PictureHeight,
                 0x204060 + static_cast<host::Pixel>(frame * 0x030201));
}

RunReport Fixture() {
    RunReport run;
    run.title = "fixture \"run\" <&>.scn";
    run.summary = {"orbhost: 50 frames drawn in 0.1 s", "DrawHook median 300 µs, worst 900 µs"};
    run.rate = 10.0;
    run.pictureWidth = PictureWidth;
    run.pictureHeight = PictureHeight;
    for (std::int64_t n = 0; n < 50; ++n) {
        ReportFrame frame;
        frame.frame = n;
        frame.time = static_cast<double>(n) / run.rate;
        frame.pitch = 10.0 * std::sin(frame.time);
        frame.roll = -20.0 + 8.0 * frame.time;
        frame.heading = 90.0 + 5.0 * frame.time;
        frame.airspeed = 120.0 + frame.time;
        frame.height = 1000.0 + 20.0 * frame.time;
        frame.verticalSpeed = 1200.0 * std::cos(frame.time);
        frame.drawHookMicroseconds = n == 31 ? 900.0 : 300.0 + 50.0 * std::sin(frame.time);
        frame.ownMicroseconds = 0.6 * frame.drawHookMicroseconds;
        frame.servicesMicroseconds = 0.4 * frame.drawHookMicroseconds;
        // A name that a link must escape: "#" would end it, "%" start an escape.
        if (n % 10 == 5)
            frame.picture = "frame #" + std::to_string(n) + " 100%.png";
        run.frames.push_back(frame);
    }
    run.keyFrames = {{0.0, "pitch 0"}, {2.0, "pitch 10"}};
    run.events = {{1.0, "key W"}, {3.5, "key </title><b>"}};
    run.sheetFile = "contact_sheet.png";
    run.sheetWidth = 2 * PictureWidth;
    run.sheetHeight = 2 * PictureHeight;
    run.animationFile = "animation.frames";
    run.gifFile = "animation.gif";
    run.firstFrameCalls = {"DrawText(8, 12, \"<b>PITCH</b> & ROLL\")", "FillRect(0, 0, 4, 4)"};
    // Were it not escaped, this line would end the log's block and run a script that the
    // page's self-test counts as an error.
    run.logHead = {"ORB-1.0 loaded",
                   "</pre><script>window.orbErrors.push('the log ran a script')</script>"};
    return run;
}

bool Write(const std::filesystem::path& path, const host::Result<>& written) {
    if (written)
        return true;
    std::fprintf(stderr, "report_fixture: %s (%s)\n", written.error().c_str(),
                 path.string().c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: orb_report_fixture FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const RunReport run = Fixture();
    for (const ReportFrame& frame : run.frames)
        if (!frame.picture.empty() &&
            !Write(folder / frame.picture,
                   WritePng(folder / frame.picture, FramePicture(frame.frame))))
            return 1;
    const std::filesystem::path sheet = folder / run.sheetFile;
    if (!Write(sheet, WritePng(sheet, Image(run.sheetWidth, run.sheetHeight, 0x808080))))
        return 1;
    const std::filesystem::path page = folder / "report.html";
    return Write(page, WriteWholeFile(page, ReportPage(run))) ? 0 : 1;
}
