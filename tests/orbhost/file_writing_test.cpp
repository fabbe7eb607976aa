/*
 * Checks that output goes to a part file first and reaches its own name only through Commit. One
 * test commits over an earlier file, one lets the PartFile go out of scope uncommitted, and the
 * last makes WriteWholeFile fail.
 */
#include "orbhost/output/file_writing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace orbhost;

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator; a file that cannot be opened reads as an
    // empty string.
    return std::string(std::istreambuf_iterator<char>(file), {});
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
    EXPECT_FALSE(std::filesystem::exists(PartPathOf(path)));
}

TEST(FileWriting, AnUnfinishedFileLeavesNothing) {
    const std::filesystem::path path = "unfinished.txt";
    // A file left by an earlier run would make the check for its absence fail.
    std::filesystem::remove(path);
    {
        host::Result<PartFile> file = PartFile::Open(path);
        ASSERT_TRUE(file) << file.error();
        // The scope ends without Commit, so destroying the PartFile has to remove the part file.
        ASSERT_TRUE(file->Write("half"));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(PartPathOf(path)));
}

TEST(FileWriting, AFailedWriteNamesTheFileAndTheReason) {
    EXPECT_EQ(WriteWholeFile("no_such_folder/file.txt", "bytes").error(),
              "cannot write no_such_folder/file.txt: No such file or directory");
    EXPECT_FALSE(std::filesystem::exists("no_such_folder"));
}
