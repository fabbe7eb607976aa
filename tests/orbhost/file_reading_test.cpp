#include "host/whole_file.h"

#include <gtest/gtest.h>

#include <fstream>

using host::ReadWholeFile;

namespace {

std::filesystem::path FileOf(const std::string& name, std::size_t size) {
    std::ofstream(name, std::ios::binary) << std::string(size, 'a');
    return name;
}

} // namespace

TEST(FileReading, ReadsAFileUpToItsLimit) {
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
#if !defined(_WIN32)
        // An endless device stops at the limit too.
        {"/dev/zero", 16 * 1024 * 1024,
         "cannot read the scenario /dev/zero: it is larger than 16 MB, the most it may be"},
#endif
    };
    for (const Case& c : cases) {
        const host::Result<std::string> read = ReadWholeFile(c.path, "the scenario", c.limit);
        EXPECT_FALSE(read) << c.error;
        EXPECT_EQ(read.error().substr(0, c.error.size()), c.error);
    }
}
