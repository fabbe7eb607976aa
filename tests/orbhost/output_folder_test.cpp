#include "orbhost/output/file_writing.h"
#include "orbhost/output/output_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace orbhost;

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A folder into which a run wrote files of its kinds, and in which the user keeps a file
// of another kind.
std::filesystem::path WrittenFolder(const std::string& name) {
    const std::filesystem::path folder = name;
    std::filesystem::remove_all(folder);
    OutputFolder earlier;
    EXPECT_TRUE(earlier.Take(folder));
    EXPECT_TRUE(earlier.Clear());
    for (const char* file : {"frame_00000.png", "frames.csv", "plugin.log"})
        EXPECT_TRUE(WriteWholeFile(folder / file, "earlier", earlier.list()));
    std::ofstream(folder / "keep.txt") << "the user's";
    return folder;
}

} // namespace

TEST(OutputFolder, KnowsTheFilesOfARun) {
    for (const char* name :
         {"frame_00000.png", "frame_123456.png", "contact_sheet.png", "plugin.log",
          "first_frame_calls.txt", "frames.csv", "animation.frames"})
        EXPECT_TRUE(IsOutputFileName(name)) << name;
    for (const char* name :
         {"frame_.png", "frame_1a.png", "frame_1.pngx", "frame_1.png.old", "notes.txt",
          "plugin.log.1", ".orbhost.lock", ".orbhost.files", ".part", "frames.csv.part",
          "frame_00042.png.77-0.part", "animation.gif"})
        EXPECT_FALSE(IsOutputFileName(name)) << name;
}

TEST(OutputFolder, ReadsOnlyWholeLinesOfPlainNames) {
    const std::vector<ListedFile> listed =
        ParseOutputList("1 2 frame_00000.png\n3 4 name with spaces\n5 x bad.png\n6 7 ../up.png\n"
                        "8 9 a\\b.png\n10 11 \n12 13 cut_off.png");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "frame_00000.png");
    EXPECT_EQ(listed[0].identity, (host::FileIdentity{1, 2}));
    EXPECT_EQ(listed[1].name, "name with spaces");
    EXPECT_EQ(ParseOutputList(OutputListLine(listed[1]))[0].name, "name with spaces");
}

// What the earlier run listed goes, once the run clears the folder and not before; the
// user's files stay; the lock lets one run at a time in.
TEST(OutputFolder, RemovesWhatTheEarlierRunWroteOnceCleared) {
    const std::filesystem::path folder = WrittenFolder("cleared_folder");
    {
        OutputFolder first;
        const host::Result<> taken = first.Take(folder);
        ASSERT_TRUE(taken) << taken.error();
        EXPECT_EQ(Contents(folder / "frames.csv"), "earlier");

        OutputFolder second;
        EXPECT_EQ(second.Take(folder).error(),
                  "another orbhost run is writing into cleared_folder; wait for "
                  "it or choose another folder with --out");

        const host::Result<> cleared = first.Clear();
        ASSERT_TRUE(cleared) << cleared.error();
        for (const char* file : {"frame_00000.png", "frames.csv", "plugin.log"})
            EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
        EXPECT_EQ(Contents(folder / "keep.txt"), "the user's");
        EXPECT_EQ(Contents(folder / ListFile), "");
    }
    EXPECT_FALSE(std::filesystem::exists(folder / LockFile));
    OutputFolder later;
    const host::Result<> again = later.Take(folder);
    EXPECT_TRUE(again) << again.error();
}

// A file of the run's kinds that no run listed, or that replaced the one listed, is not
// orbhost's: the run stops before anything is removed.
TEST(OutputFolder, RefusesAFileThatNoRunWrote) {
    const struct {
        const char* name;
        const char* what;
    } cases[] = {
        {"contact_sheet.png", "a file of the user's with an output's name"},
        {"frames.csv", "a file put in the place of one listed"},
        {"frame_00001.png", "a folder"},
    };
    for (const auto& one : cases) {
        const std::filesystem::path folder = WrittenFolder("refusing_folder");
        const std::filesystem::path path = folder / one.name;
        std::error_code failed;
        if (std::string(one.name) == "frame_00001.png") {
            std::filesystem::create_directory(path);
        } else {
            // Kept aside, so that the new file cannot have the listed one's inode.
            std::filesystem::rename(path, folder / "aside", failed);
            std::ofstream(path) << "the user's";
        }
        OutputFolder run;
        EXPECT_EQ(run.Take(folder).error(),
                  "refusing_folder/" + std::string(one.name) +
                      " was not written by orbhost (refusing_folder/.orbhost.files does not "
                      "list it); move it away or choose another folder with --out")
            << one.what;
        EXPECT_TRUE(std::filesystem::exists(folder / "plugin.log")) << one.what;
        EXPECT_TRUE(std::filesystem::exists(path)) << one.what;
    }
}

TEST(OutputFolder, RefusesALinkInAFilesPlace) {
    for (const char* name : {"frames.csv", "frame_00007.png", ".orbhost.files", ".orbhost.lock"}) {
        const std::filesystem::path folder = WrittenFolder("linked_folder");
        std::ofstream("linked_target.txt") << "kept";
        std::filesystem::remove(folder / name);
        std::error_code failed;
        std::filesystem::create_symlink("../linked_target.txt", folder / name, failed);
        if (failed)
            GTEST_SKIP() << "no links here: " << failed.message();
        OutputFolder run;
        const std::string error = run.Take(folder).error();
        EXPECT_NE(error.find("linked_folder/" + std::string(name)), std::string::npos) << error;
        EXPECT_NE(error.find("link"), std::string::npos) << error;
        EXPECT_EQ(Contents("linked_target.txt"), "kept") << name;
    }
}

TEST(OutputFolder, MakesAMissingFolder) {
    const std::filesystem::path folder = "made_folder/inside";
    std::filesystem::remove_all("made_folder");
    OutputFolder taken;
    const host::Result<> made = taken.Take(folder);
    ASSERT_TRUE(made) << made.error();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}
