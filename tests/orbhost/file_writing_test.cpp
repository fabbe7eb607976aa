#include "orbhost/output/file_writing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace orbhost;

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The names in the working folder that start with the file's name and are not it.
std::vector<std::string> OthersOf(const std::filesystem::path& path) {
    std::vector<std::string> others;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (const std::string name = entry.path().filename().string();
            name.starts_with(path.string()) && name != path.string())
            others.push_back(name);
    return others;
}

} // namespace

TEST(FileWriting, AFileAppearsOnlyWhenComplete) {
    const std::filesystem::path path = "written.txt";
    std::ofstream(path) << "earlier";
    {
        host::Result<PartFile> file = PartFile::Open(path);
        ASSERT_TRUE(file) << file.error();
        ASSERT_TRUE(file->Write("first "));
        ASSERT_TRUE(file->Write("second"));
        EXPECT_EQ(Contents(path), "earlier");
        const host::Result<> committed = file->Commit();
        ASSERT_TRUE(committed) << committed.error();
    }
    EXPECT_EQ(Contents(path), "first second");
    EXPECT_TRUE(OthersOf(path).empty());
}

TEST(FileWriting, AnUnfinishedFileLeavesNothing) {
    const std::filesystem::path path = "unfinished.txt";
    std::filesystem::remove(path);
    {
        host::Result<PartFile> file = PartFile::Open(path);
        ASSERT_TRUE(file) << file.error();
        ASSERT_TRUE(file->Write("half"));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(OthersOf(path).empty());
}

TEST(FileWriting, AFailedWriteNamesTheFileAndTheReason) {
    EXPECT_EQ(WriteWholeFile("no_such_folder/file.txt", "bytes").error(),
              "cannot write no_such_folder/file.txt: No such file or directory");
    EXPECT_FALSE(std::filesystem::exists("no_such_folder"));
}

// The temporary file has a name of its own: a file that has the name a simpler scheme would
// choose, or a file being written at the same time, is neither written nor removed.
TEST(FileWriting, TemporaryNamesAreTheirsAlone) {
    const std::filesystem::path path = "alone.txt";
    std::filesystem::remove(path);
    std::ofstream("alone.txt.part") << "the user's";
    {
        host::Result<PartFile> first = PartFile::Open(path);
        host::Result<PartFile> second = PartFile::Open(path);
        ASSERT_TRUE(first && second);
        EXPECT_NE(first->temporaryPath(), second->temporaryPath());
        ASSERT_TRUE(first->Write("first"));
    }
    EXPECT_EQ(Contents("alone.txt.part"), "the user's");
    EXPECT_EQ(OthersOf(path), std::vector<std::string>{"alone.txt.part"});
    ASSERT_TRUE(WriteWholeFile(path, "whole"));
    EXPECT_EQ(Contents("alone.txt.part"), "the user's");
    std::filesystem::remove("alone.txt.part");
}

// A link in the file's place is replaced; what it leads to is left as it was.
TEST(FileWriting, ALinkIsReplacedNotWrittenThrough) {
    const std::filesystem::path path = "linked.txt", target = "link_target.txt";
    std::filesystem::remove(path);
    std::ofstream(target) << "kept";
    std::error_code failed;
    std::filesystem::create_symlink(target, path, failed);
    if (failed)
        GTEST_SKIP() << "no links here: " << failed.message();
    ASSERT_TRUE(WriteWholeFile(path, "written"));
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(Contents(path), "written");
    EXPECT_EQ(Contents(target), "kept");
}
