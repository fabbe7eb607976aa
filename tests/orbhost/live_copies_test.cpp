// The live flight's private copies of the plug-in: the folders of flights that have ended
// are removed and only those, a file far larger than a plug-in is refused, a build is
// copied off the window's thread and flown only if it is still the file copied, and a
// rebuild of the same size within a second shows.
#include "host/platform/platform.h"
#include "orbhost/live/background_copy.h"
#include "orbhost/live/flight_folder.h"
#include "orbhost/live/plugin_reload.h"
#include "orbhost/live/plugin_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace orbhost;
using namespace std::chrono_literals;

namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::filesystem::path EmptyFolder(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::absolute(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// What a flight leaves in its folder: a copy of the plug-in in a folder of its own.
void PutCopy(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "1");
    Write(folder / "1" / "ORB-1.0.dll", "a build");
}

enum class Setup { HeldLock, FreeLock, NoLock, EmptyNoLock, PlainFile, LinkToFolder };

struct StaleCase {
    const char* name;
    Setup setup;
    std::chrono::seconds age; // of the folder when the start judges it
    bool stays;
};

// The cleaner's moment is the folder's time and the age: no wait, and no clock of the test's.
const StaleCase StaleCases[] = {
    {"orbhost-live-7-1", Setup::HeldLock, 48h, true},
    {"orbhost-live-7-2", Setup::FreeLock, 0s, false},
    {"orbhost-live-7-3", Setup::EmptyNoLock, 10s, true}, // its flight is taking its lock
    {"orbhost-live-7-4", Setup::EmptyNoLock, 2min, false},
    {"orbhost-live-7-5", Setup::NoLock, 0s, false},  // its lock went with its process
    {"orbhost-live-12345", Setup::NoLock, 2h, true}, // an earlier build's, maybe flying
    {"orbhost-live-12346", Setup::NoLock, 48h, false},
    {"orbhost-live-12347", Setup::FreeLock, 2h, true},
    {"orbhost-live-notes", Setup::FreeLock, 48h, true},
    {"orbhost-live-7-x", Setup::FreeLock, 48h, true},
    {"orbhost-live--7", Setup::FreeLock, 48h, true},
    {"my-orbhost-live-7-6", Setup::FreeLock, 48h, true},
    {"orbhost-live-7-7", Setup::PlainFile, 48h, true},
    {"orbhost-live-7-8", Setup::LinkToFolder, 48h, true},
};

} // namespace

TEST(EndedFlights, RemovesTheFoldersOfEndedFlightsAndNothingElse) {
    int row = 0;
    for (const StaleCase& stale : StaleCases) {
        SCOPED_TRACE(stale.name);
        const std::filesystem::path temporary =
            EmptyFolder("ended_flights_" + std::to_string(row++));
        const std::filesystem::path folder = temporary / stale.name;
        const std::filesystem::path elsewhere = EmptyFolder(temporary.string() + "_elsewhere");
        std::optional<host::FileLock> held;
        switch (stale.setup) {
        case Setup::HeldLock: {
            std::filesystem::create_directory(folder);
            PutCopy(folder);
            host::Result<std::optional<host::FileLock>> taken =
                host::TakeFileLock(folder / "flight.lock");
            ASSERT_TRUE(taken && *taken) << taken.error();
            held = **taken;
            break;
        }
        case Setup::FreeLock:
            std::filesystem::create_directory(folder);
            PutCopy(folder);
            Write(folder / "flight.lock", "");
            break;
        case Setup::NoLock:
            std::filesystem::create_directory(folder);
            PutCopy(folder);
            break;
        case Setup::EmptyNoLock:
            std::filesystem::create_directory(folder);
            break;
        case Setup::PlainFile:
            Write(folder, "the user's");
            break;
        case Setup::LinkToFolder: {
            PutCopy(elsewhere);
            Write(elsewhere / "flight.lock", "");
            std::error_code failed;
            std::filesystem::create_directory_symlink(elsewhere, folder, failed);
            if (failed)
                continue; // a system that makes no links has none to follow
            break;
        }
        }
        const std::filesystem::file_time_type made = std::filesystem::last_write_time(folder);
        RemoveEndedFlights(temporary, made + stale.age);
        EXPECT_EQ(std::filesystem::exists(folder), stale.stays);
        if (stale.stays && stale.setup != Setup::PlainFile && stale.setup != Setup::EmptyNoLock) {
            EXPECT_EQ(Contents(folder / "1" / "ORB-1.0.dll"), "a build");
        }
        if (stale.setup == Setup::PlainFile) {
            EXPECT_EQ(Contents(folder), "the user's");
        }
        if (stale.setup == Setup::LinkToFolder) {
            EXPECT_TRUE(std::filesystem::exists(elsewhere / "flight.lock"));
        }
        if (held)
            host::ReleaseFileLock(*held);
    }
}

// Judged at the moment of the system's clock, as a start judges them.
TEST(EndedFlights, JudgesAgesByTheSystemsClock) {
    const std::filesystem::path temporary = EmptyFolder("ended_flights_now");
    std::filesystem::create_directory(temporary / "orbhost-live-7-1");
    std::filesystem::create_directory(temporary / "orbhost-live-7-2");
    Write(temporary / "orbhost-live-7-2" / "flight.lock", "");
    RemoveEndedFlights(temporary, std::filesystem::file_time_type::clock::now());
    EXPECT_TRUE(std::filesystem::exists(temporary / "orbhost-live-7-1"))
        << "a folder made just now, whose lock is still to come, was removed";
    EXPECT_FALSE(std::filesystem::exists(temporary / "orbhost-live-7-2"));
}

// A flight's own folder holds its lock while the flight lasts, so that a start beside it
// leaves it; the folder goes with the flight.
TEST(EndedFlights, AFlightKeepsItsFolderUntilItEnds) {
    const std::filesystem::path temporary = EmptyFolder("flight_folders");
    const std::filesystem::path ended = temporary / "orbhost-live-7-2";
    std::filesystem::create_directory(ended);
    PutCopy(ended);
    Write(ended / "flight.lock", "");
    const std::filesystem::path original = temporary.string() + "_plugin.bin";
    Write(original, "one");
    {
        PluginCopies copies(original, temporary);
        const host::Result<std::filesystem::path> copy = copies.Copy();
        ASSERT_TRUE(copy) << copy.error();
        EXPECT_FALSE(std::filesystem::exists(ended)) << "the ended flight's folder is left";
        const std::filesystem::path mine = copy->parent_path().parent_path();
        EXPECT_EQ(mine.parent_path(), temporary);
        EXPECT_EQ(mine.filename().string().rfind(
                      "orbhost-live-" + std::to_string(host::ProcessId()) + "-", 0),
                  0u)
            << mine;
        RemoveEndedFlights(temporary, std::filesystem::file_time_type::clock::now() + 48h);
        EXPECT_EQ(Contents(*copy), "one") << "a start removed the copies of a flight that flies";
    }
    EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "the flight left its folder behind";
    std::filesystem::remove(original);
}

TEST(PluginCap, RefusesAFileFarLargerThanAPluginCanBe) {
    const struct {
        std::uintmax_t size;
        const char* says; // empty: taken
    } cases[] = {
        {27'165, ""},
        {std::uintmax_t{256} << 20, ""},
        {(std::uintmax_t{256} << 20) + 1,
         "big.dll is 257 MB, larger than a plug-in can be (256 MB at most)"},
        {std::uintmax_t{3} << 30,
         "big.dll is 3072 MB, larger than a plug-in can be (256 MB at most)"},
    };
    for (const auto& size : cases) {
        const host::Result<> fits = FitsAPlugin("big.dll", FileStamp{true, size.size, 0});
        EXPECT_EQ(fits.error(), size.says) << size.size;
    }
}

// A flight that starts on a file of 3 GB says so before it copies anything.
TEST(PluginCap, AFlightStartsOnNoHugeFile) {
    const std::filesystem::path huge = std::filesystem::absolute("huge_plugin.dll");
    Write(huge, "");
    std::filesystem::resize_file(huge, std::uintmax_t{3} << 30);
    const std::string mine = "orbhost-live-" + std::to_string(host::ProcessId()) + "-";
    const auto myFolders = [&mine] {
        int count = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
            count += entry.path().filename().string().rfind(mine, 0) == 0 ? 1 : 0;
        return count;
    };
    const int before = myFolders();
    {
        PluginReload reload(huge);
        const host::Result<std::filesystem::path> copy = reload.FirstCopy();
        ASSERT_FALSE(copy);
        EXPECT_NE(copy.error().find("is 3072 MB, larger than a plug-in can be (256 MB at most)"),
                  std::string::npos)
            << copy.error();
        EXPECT_EQ(myFolders(), before) << "a folder for the copies was made";
    }
    std::filesystem::remove(huge);
}

TEST(CopyAtMost, CopiesWholeOrLeavesNothing) {
    const std::filesystem::path folder = EmptyFolder("copy_at_most");
    Write(folder / "from", "abcd");
    const std::atomic<bool> go{false}, stop{true};
    const struct {
        std::uintmax_t limit;
        const std::atomic<bool>* stop;
        const char* says; // empty: copied
    } cases[] = {
        {4, &go, ""},
        {3, &go, "grew beyond"},
        {4, &stop, "given up"},
    };
    for (const auto& copy : cases) {
        SCOPED_TRACE(copy.says);
        const std::filesystem::path to = folder / "to";
        const host::Result<std::uintmax_t> copied =
            CopyAtMost(folder / "from", to, copy.limit, *copy.stop);
        if (*copy.says == '\0') {
            ASSERT_TRUE(copied) << copied.error();
            EXPECT_EQ(*copied, 4u);
            EXPECT_EQ(Contents(to), "abcd");
            std::filesystem::remove(to);
        } else {
            EXPECT_NE(copied.error().find(copy.says), std::string::npos) << copied.error();
            EXPECT_FALSE(std::filesystem::exists(to)) << "a part of the copy was left";
        }
    }
    Write(folder / "taken", "the user's");
    const host::Result<std::uintmax_t> over = CopyAtMost(folder / "from", folder / "taken", 4, go);
    EXPECT_FALSE(over) << "a file that was there was written over";
    EXPECT_EQ(Contents(folder / "taken"), "the user's");
}

// The copy runs while the thread that asked for it goes on: here the file cannot be read
// until the test writes it, long after the copy was asked for. A copy nobody took goes.
TEST(BackgroundCopy, CopiesOffTheCallersThread) {
#ifdef _WIN32
    GTEST_SKIP() << "a pipe with a name in a folder is POSIX's";
#else
    const std::filesystem::path folder = EmptyFolder("background_copy");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    {
        BackgroundCopy copy(folder / "pipe", folder / "copy", 100);
        EXPECT_FALSE(copy.Take()) << "the copy was done before its file could be read";
        Write(folder / "pipe", "abc");
        std::optional<host::Result<std::uintmax_t>> copied;
        for (int wait = 0; wait < 30'000 && !copied; ++wait) {
            std::this_thread::sleep_for(1ms);
            copied = copy.Take();
        }
        ASSERT_TRUE(copied && *copied);
        EXPECT_EQ(**copied, 3u);
        EXPECT_EQ(Contents(folder / "copy"), "abc");
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "copy")) << "a copy that was taken went";
    Write(folder / "from", "abc");
    { BackgroundCopy untaken(folder / "from", folder / "untaken", 100); }
    EXPECT_FALSE(std::filesystem::exists(folder / "untaken")) << "a copy nobody took was left";
#endif
}

// A build's copy is flown only if the file is still the one whose stamp settled: one
// written again since, even to the same size, is not.
TEST(BuildCopy, FliesOnlyTheFileAsItWasCopied) {
    const std::filesystem::path folder = EmptyFolder("build_copy");
    const std::filesystem::path original = folder / "ORB-1.0.dll";
    Write(original, "build one");
    const FileStamp settled = StampOf(original);
    const auto finished = [](BuildCopy& copy) {
        BuildCopy::State state = copy.Look();
        for (int wait = 0; wait < 30'000 && state == BuildCopy::State::Copying; ++wait) {
            std::this_thread::sleep_for(1ms);
            state = copy.Look();
        }
        return state;
    };
    {
        BuildCopy copy(original, settled, folder / "as_settled");
        EXPECT_EQ(finished(copy), BuildCopy::State::Copied);
        EXPECT_EQ(Contents(folder / "as_settled"), "build one");
    }
    std::filesystem::last_write_time(original, std::filesystem::last_write_time(original) - 10s);
    const FileStamp earlier = StampOf(original);
    Write(original, "build two"); // a linker writing the same size again
    {
        BuildCopy copy(original, earlier, folder / "changed");
        EXPECT_EQ(finished(copy), BuildCopy::State::Changed);
        EXPECT_FALSE(std::filesystem::exists(folder / "changed"));
    }
    {
        BuildCopy copy(folder / "none.dll", FileStamp{true, 3, 0}, folder / "failed");
        EXPECT_EQ(finished(copy), BuildCopy::State::Failed);
        EXPECT_NE(copy.error().find("none.dll"), std::string::npos) << copy.error();
    }
}

// A rebuild of the same size in the same second has another stamp: the Windows build's
// last_write_time has whole seconds only.
TEST(FileStamp, TellsASameSizeRebuildWithinASecond) {
    const std::filesystem::path file = std::filesystem::absolute("stamped_plugin.dll");
    // Both writes early in one second of the clock, a tenth of a second apart.
    const auto now = std::chrono::system_clock::now();
    std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(now) + 100ms);
    Write(file, "build one");
    const FileStamp first = StampOf(file);
    std::this_thread::sleep_for(100ms);
    Write(file, "build two");
    const FileStamp second = StampOf(file);
    EXPECT_TRUE(first.exists && second.exists);
    EXPECT_EQ(first.size, second.size);
    EXPECT_NE(first.time, second.time) << "a rebuild of the same size within a second goes unseen";
    EXPECT_FALSE(StampOf(file.parent_path()).exists) << "a folder was taken for a file";
    std::filesystem::remove(file);
}
