// The host's platform functions, one file per platform behind them (chosen by the build):
// everything the host and orbhost ask of the system that differs between Windows and POSIX.
#pragma once

#include "host/result.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

// A loaded module: the handle the system gave it.
using ModuleHandle = void*;

// Loads the module at path (UTF-8); the failure reads "cannot load plug-in PATH: reason".
Result<ModuleHandle> LoadModule(const std::string& path);
// The address of an exported function, or null.
void* FindExport(ModuleHandle module, const char* name);
void UnloadModule(ModuleHandle module);

// Opens a file by its whole path, which on Windows fopen would take in the narrow code
// page; mode as fopen takes it. Null when the file cannot be opened, with errno set.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// Makes a new file at path and opens it for writing: never a file that is there already,
// nor through a link, whether it leads somewhere or nowhere. Null when the file cannot be
// made, with errno set (EEXIST when something has the name). The file may be renamed while
// it is open.
std::FILE* CreateNewFile(const std::filesystem::path& path);

// Ends the open file at size bytes, what was written beyond them gone; buffered writes go
// out first. False when the system refused, with errno set.
bool CutFile(std::FILE* file, std::uint64_t size);

// A file's identity on its system, the same under every name and kept by a rename: the
// volume and the inode, or on Windows the volume's serial number and the file index.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity&) const = default;
};

// What changes whenever a file is written: its size, and its modification and change times
// in the system's own unit: nanoseconds since 1970 on POSIX, 100 ns since 1601 on Windows
// (where Wine takes them from the POSIX times, cut to that unit). A rename changes the change
// time, so the stamp of a file that is to keep its name is taken after the rename.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool operator==(const FileStamp&) const = default;
};

struct FileFacts {
    FileIdentity identity;
    FileStamp stamp;
};
// The facts of an open file; nothing where the system will not tell.
std::optional<FileFacts> FactsOf(std::FILE* file);
// Its stamp alone, where its identity is known: quicker on Windows, whose volume serial number
// Wine takes a millisecond to tell.
std::optional<FileStamp> StampOf(std::FILE* file);
// The stamp of the regular file at path, read through links and without keeping its writer
// (a linker) out; nothing where no regular file is.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);
// Whether path is a folder and not a link to one, nor one that the system finds elsewhere.
bool IsPlainFolder(const std::filesystem::path& path);

// The systems whose identities and stamps differ in form: the volumes are numbered apart,
// and the times counted in their own units.
enum class FileSystemForm { Posix, Windows };
FileSystemForm ThisSystemsForm();

// A name as the file system compares names: itself on POSIX; on Windows, where names that
// differ only in case are one, in upper case as the system's invariant table maps it.
std::string NameKey(const std::string& name);

// What stands at a path, judged without following a link. On Windows a link may show as a
// plain file; there a name whose file the system finds elsewhere is a link too.
enum class EntryKind { Missing, File, Link, Other };
struct Entry {
    EntryKind kind = EntryKind::Missing;
    FileIdentity identity; // of a plain file
    FileStamp stamp;       // of a plain file
};
Entry Inspect(const std::filesystem::path& path);

// A folder whose entries are inspected one after another: what Inspect needs to know of the
// folder (on Windows, the path by which the system knows it) is learnt once for them all.
struct InspectedFolder {
    std::filesystem::path path;
    // Windows only: the folder's final path (empty where the system will not tell), and the
    // serial number of its volume, which is its files' too.
    std::filesystem::path final;
    std::uint64_t volume = 0;
};
InspectedFolder InspectFolder(const std::filesystem::path& folder);
// What stands at the name in the folder, as Inspect tells it.
Entry InspectIn(const InspectedFolder& folder, const std::filesystem::path& name);

// Opens a file to read, without waiting: a FIFO, a device or a folder in its place fails
// ("it is not a plain file", "it is a folder"), as does a file that cannot be opened (the
// system's reason).
Result<std::FILE*> OpenFileToRead(const std::filesystem::path& path);

// Renames a file over to, replacing a file or a link of that name, never what a link
// leads to; the failure is the system's reason.
Result<> RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes the name at path: a link, never what it leads to, where the system lets it
// tell the two apart; call it on what Inspect found to be a plain file.
Result<> RemoveFile(const std::filesystem::path& path);

// Points the descriptor of standard output at file's; the descriptor it had before, to
// hand to RestoreStdout, or -1 when nothing was redirected.
int RedirectStdout(std::FILE* file);
void RestoreStdout(int saved);
// The file that takes output and keeps none of it.
const char* NullDevice();
// A pipe, each end open as a file that no child process is handed: what is written to write
// is read from read. The failure is the system's reason.
struct Pipe {
    std::FILE* read;
    std::FILE* write;
};
Result<Pipe> OpenPipe();
int ProcessId();

// The system's words for an error code, without the line break and full stop at their
// end; "system error CODE" where the system has none (on POSIX, for every code).
std::string SystemErrorText(std::uint32_t code);

// The folder of the running executable; empty if unknown.
std::filesystem::path ProgramFolder();
// The file name of the plug-in module on this platform.
const char* PluginFileName();
// The words of the command line after the program's name.
std::vector<std::string> CommandLine(int argc, char** argv);
// Whether standard error goes to a terminal.
bool StderrIsTerminal();

// From now on the first Ctrl-C (SIGINT, or the Windows console's Ctrl-C and Ctrl-Break)
// is caught, and a second ends the program as it would have.
void CatchInterrupt();
// Whether Ctrl-C came since CatchInterrupt.
bool Interrupted();

// Memory straight from the system in whole pages, for what the host hands the plug-in guarded:
// a page that it must not touch, or only read, makes its touch a crash that the guard names.
enum class PageAccess { None, Read, ReadWrite };
std::size_t PageSize();
// Reserves size bytes, a multiple of the page size, zeroed and of no access; null when the
// system gives none.
void* ReservePages(std::size_t size);
// Whole pages of a reservation; false when the system refused.
bool ProtectPages(void* begin, std::size_t size, PageAccess access);
void ReleasePages(void* begin, std::size_t size);

// A lock that one process at a time holds, on the first byte of a lock file: the system
// lets it go when the process ends, however it ends. Both builds lock the same byte the same
// way (a byte-range lock, which Wine hands on to the POSIX system), so that a run of either
// build, in any Wine prefix, sees the lock of any other.
struct FileLock {
    std::intptr_t handle; // a file descriptor, or a Windows handle
};
// Takes the lock at path, making the file: no lock when another process holds it, and a
// failure (the system's reason, "it is a link" or "it is not a plain file") when the file
// cannot be made or something else stands in its place.
Result<std::optional<FileLock>> TakeFileLock(const std::filesystem::path& path);
// Lets the lock go. The file stays: another process may have it open, waiting to lock it,
// and a new file of that name would let a third one in beside it.
void ReleaseFileLock(FileLock lock);

// The running program's own file; empty if unknown.
std::filesystem::path ProgramPath();

// How a child process ended, as RunChild saw it.
struct ChildEnd {
    enum class Kind { Exited, Crashed, TimedOut, Interrupted };
    Kind kind = Kind::Exited;
    // The exit status; for a crash the signal (POSIX) or the exception code (Windows).
    std::uint32_t code = 0;
};
// Runs the program with these words (UTF-8) as its command line after its name, with this
// process's standard files, and waits for it to end. One that runs for longer than
// timeoutSeconds, or while Ctrl-C comes (see CatchInterrupt), is ended; the failure is the
// system's reason why it could not be started.
Result<ChildEnd> RunChild(const std::filesystem::path& program,
                          const std::vector<std::string>& words, double timeoutSeconds);
// A crash's code in words: "signal 11 (Segmentation fault)", "exception 0xc0000005".
std::string CrashCodeText(std::uint32_t code);

// What this process holds of the system, as a leak would grow it: its private memory in bytes
// (on POSIX its anonymous resident memory) and its open handles or file descriptors.
struct ProcessUsage {
    std::uint64_t privateBytes = 0;
    std::uint64_t handles = 0;
};
std::optional<ProcessUsage> UsageOfThisProcess();

// The module whose image holds the address, or null: for telling whether a pointer a plug-in
// handed over leads into its own code.
ModuleHandle ModuleContaining(const void* address);
// Whether the module at path (UTF-8, as LoadModule took it) is still loaded in this process.
bool ModuleIsLoaded(const std::string& path);

} // namespace host
