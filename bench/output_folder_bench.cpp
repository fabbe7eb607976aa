// orb_folder_bench: what taking an output folder costs as the earlier run's list grows. For
// each count, a folder of that many listed pictures is written, then a run's start is timed:
// taking the folder (the lock, the list, every picture looked up in it) and clearing it.
//   orb_folder_bench [FOLDER]
// The folder (orb_folder_bench.out by default) is made and removed again.
#include "host/path_text.h"
#include "orbhost/output/file_writing.h"
#include "orbhost/output/output_folder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

using namespace orbhost;

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A folder into which a run wrote count pictures, listed.
bool WriteListedFolder(const std::filesystem::path& folder, int count) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    OutputFolder run;
    if (!run.Take(folder) || !run.Clear())
        return false;
    for (int n = 0; n < count; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05d.png", n);
        if (!WriteWholeFile(folder / name, "a picture", run.list()))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "orb_folder_bench.out";
    std::printf("listed files   take (s)   clear (s)\n");
    for (const int count : {20000, 40000}) {
        if (!WriteListedFolder(folder, count)) {
            std::fprintf(stderr, "orb_folder_bench: cannot write %s\n",
                         host::PathText(folder).c_str());
            return 1;
        }
        OutputFolder next;
        const auto start = std::chrono::steady_clock::now();
        const host::Result<> taken = next.Take(folder);
        const double take = SecondsSince(start);
        const auto clearing = std::chrono::steady_clock::now();
        const host::Result<> cleared = taken ? next.Clear() : host::Result<>(host::Done{});
        const double clear = SecondsSince(clearing);
        if (!taken || !cleared) {
            std::fprintf(stderr, "orb_folder_bench: %s\n",
                         (taken ? cleared : taken).error().c_str());
            return 1;
        }
        std::printf("%12d %10.2f %11.2f\n", count, take, clear);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
