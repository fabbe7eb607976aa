/*
 * Checks ReadWholeFile on real files in the working directory: the contents it returns, and how
 * its message begins when it fails. Helpers create an input and hand back its path, so a case can
 * build its file in place. The failures share one table of path, limit and expected message.
 */
#include "host/whole_file.h"

#include <gtest/gtest.h>

#include <fstream>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

using host::ReadWholeFile;

namespace {

std::filesystem::path FileOf(const std::string& name, std::size_t size) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is used.
    std::ofstream(name, std::ios::binary) << std::string(size, 'a');
    return name;
}

// Sparse where the file system allows it.
std::filesystem::path LargeFileOf(const std::string& name, std::uintmax_t size) {
    std::ofstream(name, std::ios::binary).put('a');
    // resize_file needs an existing file, hence the single byte written first.
    std::filesystem::resize_file(name, size);
    return name;
}

#if !defined(_WIN32)
std::filesystem::path FifoOf(const std::string& name) {
    // mkfifo fails on a name that exists, as it would after an earlier run.
    std::filesystem::remove(name);
    EXPECT_EQ(mkfifo(name.c_str(), 0600), 0) << name;
    return name;
}
#endif

} // namespace

TEST(FileReading, ReadsAFileUpToItsLimit) {
    // The limit is inclusive: 10 bytes pass here, 11 fail in the next test.
    const host::Result<std::string> read =
        ReadWholeFile(FileOf("ten_bytes.txt", 10), "the scenario", 10);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, std::string(10, 'a'));
    EXPECT_EQ(*ReadWholeFile(FileOf("empty.txt", 0), "the scenario", 10), "");
}

TEST(FileReading, SaysWhyAFileCannotBeRead) {
    struct Case {
        std::filesystem::path path;
        std::size_t limit;
        std::string error;
    };
    std::filesystem::create_directories("a_folder.scn");
    const Case cases[] = {
        {"no-such-file.scn", 10, "cannot open the scenario no-such-file.scn: No such file"},
        {"a_folder.scn", 10, "cannot open the scenario a_folder.scn: it is a folder"},
        {FileOf("eleven_bytes.txt", 11), 10,
         "cannot read the scenario eleven_bytes.txt: it is larger than 10 bytes, the most it "
         "may be"},
        {LargeFileOf("sixteen_megabytes_and_one.txt", 16 * 1024 * 1024 + 1), 16 * 1024 * 1024,
         "cannot read the scenario sixteen_megabytes_and_one.txt: it is larger than 16 MB, the "
         "most it may be"},
#if !defined(_WIN32)
        // Read, these would wait for a writer, or never end.
        {FifoOf("a_fifo.scn"), 10, "cannot open the scenario a_fifo.scn: it is not a plain file"},
        {"/dev/zero", 16 * 1024 * 1024,
         "cannot open the scenario /dev/zero: it is not a plain file"},
#endif
    };
    for (const Case& c : cases) {
        const host::Result<std::string> read = ReadWholeFile(c.path, "the scenario", c.limit);
        EXPECT_FALSE(read) << c.error;
        // Only the start is compared, since the system's wording after "No such file" differs
        // between platforms.
        EXPECT_EQ(read.error().substr(0, c.error.size()), c.error);
    }
}
