#include "orbhost/output/output_folder.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace orbhost;

TEST(OutputFolder, KnowsTheFilesOfARun) {
    for (const char* name :
         {"frame_00000.png", "frame_123456.png", "frame_00042.png.part", "contact_sheet.png",
          "plugin.log", "first_frame_calls.txt", "frames.csv", "frames.csv.part",
          "animation.frames", "animation.frames.part", "animation.gif"})
        EXPECT_TRUE(IsOutputFileName(name)) << name;
    for (const char* name : {"frame_.png", "frame_1a.png", "frame_1.pngx", "frame_1.png.old",
                             "notes.txt", "plugin.log.1", ".orbhost.lock", ".part"})
        EXPECT_FALSE(IsOutputFileName(name)) << name;
}

TEST(OutputFolder, TakenByOneRunAndClearedOfAnEarlierOnesFiles) {
    const std::filesystem::path folder = "taken_folder";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "frame_00001.png");
    for (const char* name : {"frame_00000.png", "frames.csv.part", "plugin.log", "keep.txt"})
        std::ofstream(folder / name) << "earlier";
    {
        OutputFolder first;
        const host::Result<> taken = first.Take(folder);
        ASSERT_TRUE(taken) << taken.error();
        EXPECT_FALSE(std::filesystem::exists(folder / "frame_00000.png"));
        EXPECT_FALSE(std::filesystem::exists(folder / "frames.csv.part"));
        EXPECT_FALSE(std::filesystem::exists(folder / "plugin.log"));
        EXPECT_TRUE(std::filesystem::exists(folder / "keep.txt"));
        EXPECT_TRUE(std::filesystem::is_directory(folder / "frame_00001.png"));

        OutputFolder second;
        EXPECT_EQ(second.Take(folder).error(),
                  "another orbhost run is writing into taken_folder; wait for "
                  "it or choose another folder with --out");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / LockFile));
    OutputFolder later;
    const host::Result<> again = later.Take(folder);
    EXPECT_TRUE(again) << again.error();
}

TEST(OutputFolder, MakesAMissingFolder) {
    const std::filesystem::path folder = "made_folder/inside";
    std::filesystem::remove_all("made_folder");
    OutputFolder taken;
    const host::Result<> made = taken.Take(folder);
    ASSERT_TRUE(made) << made.error();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}
