#include "host/path_text.h"
#include "orbhost/output/file_writing.h"
#include "orbhost/output/output_folder.h"
#include "orbhost/output/plugin_log.h"

#include <gtest/gtest.h>

#include <chrono>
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

// The earlier run's list written again, a line a file as make_line makes it from the file's
// facts as they are.
template <typename MakeLine>
void RewriteList(const std::filesystem::path& folder, MakeLine make_line) {
    std::string list;
    for (const char* file : {"frame_00000.png", "frames.csv", "plugin.log"}) {
        const host::Entry found = host::Inspect(folder / file);
        EXPECT_EQ(found.kind, host::EntryKind::File) << file;
        list += make_line(found, std::string(file));
    }
    std::ofstream(folder / ListFile, std::ios::binary) << list;
}

// Worked out by hand: 2026-12-24 00:00:00.123456789 in POSIX nanoseconds since 1970, and in
// Windows' 100 ns since 1601, as Wine gives it, cut to that unit.
constexpr std::int64_t PosixTime = 1798070400123456789;
constexpr std::int64_t WindowsTime = 134425440001234567;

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
        // Windows takes names that differ only in case for one; POSIX systems do not.
#if defined(_WIN32)
    constexpr bool CaseBlind = true;
#else
    constexpr bool CaseBlind = false;
#endif
    for (const char* name : {"Plugin.log", "FRAME_00000.PNG", "Contact_Sheet.png", "FRAMES.csv"})
        EXPECT_EQ(IsOutputFileName(name), CaseBlind) << name;
}

TEST(OutputList, ReadsEachFormAndOnlyWholeLinesOfPlainNames) {
    const std::vector<ListedFile> listed = ParseOutputList(
        "posix 1 2 3 4 5 frame_00000.png\nwindows 6 7 8 -9 10 name with spaces\n"
        "11 12 earlier.png\nposix 1 2 x 4 5 bad.png\nposix 1 2 3 4 ../up.png\n"
        "posix 1 2 3 4 5 a\\b.png\n13 14 \n13x 14 bad.png\nunix 1 2 3 4 5 other.png\n"
        "posix 1 2 3 4 5 cut_off.png");
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].name, "frame_00000.png");
    EXPECT_EQ(listed[0].form, ListedForm::Posix);
    EXPECT_EQ(listed[0].identity, (host::FileIdentity{1, 2}));
    EXPECT_EQ(listed[0].stamp, (host::FileStamp{3, 4, 5}));
    EXPECT_EQ(listed[1].name, "name with spaces");
    EXPECT_EQ(listed[1].form, ListedForm::Windows);
    EXPECT_EQ(listed[1].stamp, (host::FileStamp{8, -9, 10}));
    EXPECT_EQ(listed[2].name, "earlier.png");
    EXPECT_EQ(listed[2].form, ListedForm::VolumeAndFile);
    EXPECT_EQ(listed[2].identity, (host::FileIdentity{11, 12}));

    const host::FileFacts facts{{21, 22}, {23, PosixTime, WindowsTime}};
    const std::vector<ListedFile> again =
        ParseOutputList(OutputListLine("name with spaces", facts));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].name, "name with spaces");
    EXPECT_EQ(again[0].identity, facts.identity);
    EXPECT_EQ(again[0].stamp, facts.stamp);
}

// Every fact in the list's own form; the file number, the size and the times at 100 ns in
// the other system's; the file number alone in an earlier orbhost's.
TEST(OutputList, AFileIsAsListedWhenEveryFactItKeepsMatches) {
#if defined(_WIN32)
    const ListedForm own = ListedForm::Windows, other = ListedForm::Posix;
    const std::int64_t ownTime = WindowsTime, otherTime = PosixTime;
    // A POSIX time between the ticks is cut to the same tick.
    const std::int64_t otherTimeInTheSameTick = PosixTime + 10;
#else
    const ListedForm own = ListedForm::Posix, other = ListedForm::Windows;
    const std::int64_t ownTime = PosixTime, otherTime = WindowsTime;
    const std::int64_t otherTimeInTheSameTick = WindowsTime;
#endif
    const host::Entry found{host::EntryKind::File, {7, 8}, {100, ownTime, ownTime + 1000}};
    const auto listed = [](ListedForm form, host::FileIdentity identity, host::FileStamp stamp) {
        return ListedFile{"frames.csv", form, identity, stamp};
    };
    // 1000 of this system's units later, in the other's.
    const std::int64_t otherLater = own == ListedForm::Posix ? 10 : 100000;
    const struct {
        ListedFile file;
        bool same;
        const char* what;
    } cases[] = {
        {listed(own, {7, 8}, {100, ownTime, ownTime + 1000}), true, "every fact"},
        {listed(own, {7, 9}, {100, ownTime, ownTime + 1000}), false, "another file"},
        {listed(own, {6, 8}, {100, ownTime, ownTime + 1000}), false, "another volume"},
        {listed(own, {7, 8}, {101, ownTime, ownTime + 1000}), false, "another size"},
        {listed(own, {7, 8}, {100, ownTime + 1, ownTime + 1000}), false, "written since"},
        {listed(own, {7, 8}, {100, ownTime, ownTime + 1001}), false, "changed since"},
        {listed(other, {12345, 8}, {100, otherTime, otherTime + otherLater}), true,
         "the other system's form, whose volumes are numbered apart"},
        {listed(other, {12345, 8}, {100, otherTimeInTheSameTick, otherTime + otherLater}), true,
         "the other system's time in the same tick"},
        {listed(other, {12345, 9}, {100, otherTime, otherTime + otherLater}), false,
         "the other system's form, another file"},
        {listed(other, {12345, 8}, {100, otherTime + otherLater, otherTime + otherLater}), false,
         "the other system's form, written since"},
        {listed(other, {12345, 8}, {99, otherTime, otherTime + otherLater}), false,
         "the other system's form, another size"},
        {listed(ListedForm::VolumeAndFile, {12345, 8}, {}), true, "an earlier orbhost's"},
        {listed(ListedForm::VolumeAndFile, {7, 9}, {}), false,
         "an earlier orbhost's, another file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StillAsListed(c.file, found), c.same) << c.what;
    EXPECT_FALSE(StillAsListed(cases[0].file, host::Entry{host::EntryKind::Other, {7, 8}, {}}));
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
    // The lock file stays, free for the next run.
    EXPECT_TRUE(std::filesystem::exists(folder / LockFile));
    OutputFolder later;
    const host::Result<> again = later.Take(folder);
    EXPECT_TRUE(again) << again.error();
}

// A file of the run's kinds that no run listed, that replaced the one listed, or that is the
// one listed written again in place, is not orbhost's: the run stops before anything is
// removed.
TEST(OutputFolder, RefusesAFileThatNoRunWrote) {
    const auto replace = [](const std::filesystem::path& path) {
        // Kept aside, so that the new file cannot have the listed one's inode.
        std::filesystem::rename(path, path.parent_path() / "aside");
        std::ofstream(path) << "the user's";
    };
    const auto rewrite = [](const std::filesystem::path& path) {
        // The same size, in the same file.
        std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << "mine!!!";
    };
    const auto append = [](const std::filesystem::path& path) {
        std::ofstream(path, std::ios::app) << " and a note";
    };
    const auto touch = [](const std::filesystem::path& path) {
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) +
                                                   std::chrono::seconds(1));
    };
    const auto user = [](const std::filesystem::path& path) {
        std::ofstream(path) << "the user's";
    };
    const auto folder = [](const std::filesystem::path& path) {
        std::filesystem::create_directory(path);
    };
    const struct {
        const char* name;
        void (*change)(const std::filesystem::path&);
        const char* what;
    } cases[] = {
        {"contact_sheet.png", user, "a file of the user's with an output's name"},
        {"frames.csv", replace, "a file put in the place of one listed"},
        {"frames.csv", rewrite, "the listed file written again in place"},
        {"plugin.log", append, "the listed file appended to"},
        {"frame_00000.png", touch, "the listed file's time set"},
        {"frame_00001.png", folder, "a folder"},
    };
    for (const auto& one : cases) {
        const std::filesystem::path written = WrittenFolder("refusing_folder");
        const std::filesystem::path path = written / one.name;
        one.change(path);
        const bool file = std::filesystem::is_regular_file(path);
        const std::string before = file ? Contents(path) : "";
        OutputFolder run;
        EXPECT_EQ(run.Take(written).error(),
                  "refusing_folder/" + std::string(one.name) +
                      " was not written by orbhost (refusing_folder/.orbhost.files does not "
                      "list it as it is); move it away or choose another folder with --out")
            << one.what;
        EXPECT_TRUE(std::filesystem::exists(written / "frames.csv")) << one.what;
        EXPECT_TRUE(std::filesystem::exists(path)) << one.what;
        EXPECT_EQ(file ? Contents(path) : "", before) << one.what;
    }
}

// A name that differs from a run's only in case is the same name where the file system
// takes it so: a file of the user's under it refuses the run there; elsewhere it is left
// alone.
TEST(OutputFolder, NamesAreComparedAsTheFileSystemComparesThem) {
    for (const char* name : {"Plugin.log", "FRAME_00000.PNG", "Contact_Sheet.png"}) {
        const std::filesystem::path folder = "cased_folder";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name) << "the user's";
        OutputFolder run;
        const host::Result<> taken = run.Take(folder);
#if defined(_WIN32)
        EXPECT_EQ(taken.error(), "cased_folder/" + std::string(name) +
                                     " was not written by orbhost (cased_folder/.orbhost.files "
                                     "does not list it as it is); move it away or choose "
                                     "another folder with --out");
#else
        ASSERT_TRUE(taken) << taken.error();
        EXPECT_TRUE(run.Clear());
#endif
        EXPECT_EQ(Contents(folder / name), "the user's") << name;
    }
}

// A list in the form that an earlier orbhost wrote (the volume and the file alone), or in the
// other system's (a folder that the native build wrote, taken by the Windows build under Wine,
// or the other way round), is read: what it lists goes, as long as it is still the file.
TEST(OutputFolder, ReadsTheListsOfAnEarlierOrbhostAndOfTheOtherSystem) {
    const auto earlier = [](const host::Entry& found, const std::string& name) {
        return std::to_string(found.identity.volume) + " " + std::to_string(found.identity.file) +
               " " + name + "\n";
    };
    // Wine's: the POSIX time cut to 100 ns since 1601; the volume numbered apart.
    const auto other = [](const host::Entry& found, const std::string& name) {
        constexpr std::int64_t From1601 = 116444736000000000;
#if defined(_WIN32)
        const auto time = [](std::int64_t ticks) {
            return std::to_string((ticks - From1601) * 100 + 37);
        };
        const std::string form = "posix";
#else
        const auto time = [](std::int64_t nanoseconds) {
            return std::to_string(nanoseconds / 100 + From1601);
        };
        const std::string form = "windows";
#endif
        return form + " 12345 " + std::to_string(found.identity.file) + " " +
               std::to_string(found.stamp.size) + " " + time(found.stamp.modified) + " " +
               time(found.stamp.changed) + " " + name + "\n";
    };
    for (const bool ofTheOtherSystem : {false, true}) {
        const std::filesystem::path folder = WrittenFolder("read_folder");
        if (ofTheOtherSystem)
            RewriteList(folder, other);
        else
            RewriteList(folder, earlier);
        OutputFolder run;
        const host::Result<> taken = run.Take(folder);
        ASSERT_TRUE(taken) << taken.error() << " " << ofTheOtherSystem;
        ASSERT_TRUE(run.Clear());
        for (const char* file : {"frame_00000.png", "frames.csv", "plugin.log"})
            EXPECT_FALSE(std::filesystem::exists(folder / file)) << file << ofTheOtherSystem;
        EXPECT_EQ(Contents(folder / "keep.txt"), "the user's");
    }
    // In the other system's form a file written since is not the one listed.
    const std::filesystem::path folder = WrittenFolder("read_folder");
    RewriteList(folder, other);
    std::ofstream(folder / "frames.csv", std::ios::app) << " and a note";
    OutputFolder run;
    EXPECT_NE(run.Take(folder).error().find("read_folder/frames.csv was not written by orbhost"),
              std::string::npos);
}

// The log is listed as it is when the run is over: what the plug-in writes after the log is
// named is in it, and the next run still knows it for orbhost's.
TEST(OutputFolder, ListsThePluginsLogAsItIsWhenFinished) {
    const std::filesystem::path folder = "log_folder";
    std::filesystem::remove_all(folder);
    {
        OutputFolder run;
        ASSERT_TRUE(run.Take(folder));
        host::Result<PluginLog> log = PluginLog::Open(folder / LogFile);
        ASSERT_TRUE(log) << log.error();
        ASSERT_TRUE(run.Clear());
        ASSERT_TRUE(log->Name(*run.list()));
        std::fputs("what the plug-in printed\n", log->file());
        std::fflush(log->file());
        const host::Result<> finished = log->Finish();
        ASSERT_TRUE(finished) << finished.error();
    }
    EXPECT_EQ(Contents(folder / LogFile), "what the plug-in printed\n");
    OutputFolder next;
    const host::Result<> taken = next.Take(folder);
    ASSERT_TRUE(taken) << taken.error();
    ASSERT_TRUE(next.Clear());
    EXPECT_FALSE(std::filesystem::exists(folder / LogFile));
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
