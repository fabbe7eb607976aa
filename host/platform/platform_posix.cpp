// The host's platform functions on POSIX systems.
#include "host/platform/platform.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Carries out the host's requests to the system through POSIX calls and a few Linux ones, such as
// /proc and locks of open file descriptions. Failures come back as the system's words, as an empty
// optional, or as null or false with errno left for the caller, so cleanup must not disturb errno
// before it is read. File facts pass from a stat call through IdentityOf and StampOf, so that
// facts taken by path and by open file compare equal. The interrupt flag links the parts that
// wait: CatchInterrupt installs the handler that sets it, and Interrupted and RunChild's loop read
// it.
extern char** environ;

namespace host {

namespace {

// Nothing sets this back to false: after one caught Ctrl-C, a later RunChild kills its child at
// the first poll that finds it still running.
std::atomic<bool> interrupted{false};

// A signal can break in anywhere, even inside malloc, so the handler only stores a flag and leaves
// the work to code that polls it.
void OnInterrupt(int) {
    interrupted = true;
}

// An inode number is unique only within its device, so both are needed to tell two files apart.
FileIdentity IdentityOf(const struct stat& facts) {
    return FileIdentity{static_cast<std::uint64_t>(facts.st_dev),
                        static_cast<std::uint64_t>(facts.st_ino)};
}

std::int64_t Nanoseconds(const timespec& time) {
    // Widened before the multiplication, which a 32-bit time_t would overflow. 1.5 s gives 1 *
    // 1'000'000'000 + 500'000'000 = 1'500'000'000.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// st_ctim is the time of the last change to the inode, not of creation; it betrays a write even
// when the size is the same and the modification time was set back.
FileStamp StampOf(const struct stat& facts) {
    return FileStamp{static_cast<std::uint64_t>(facts.st_size), Nanoseconds(facts.st_mtim),
                     Nanoseconds(facts.st_ctim)};
}

// Why the open file is not a plain file to read; null when it is one.
const char* NotPlainFile(int file) {
    struct stat facts {};
    // Asks about the descriptor, not the path, so the answer holds for the very file that will be
    // read even if its name is given to another meanwhile.
    if (fstat(file, &facts) != 0)
        return std::strerror(errno);
    if (S_ISDIR(facts.st_mode))
        return "it is a folder";
    if (!S_ISREG(facts.st_mode))
        return "it is not a plain file";
    return nullptr;
}

} // namespace

// RTLD_NOW binds all functions at load, so a missing symbol fails here with a reason instead of
// ending the process at its first call.
Result<ModuleHandle> LoadModule(const std::string& path) {
    // Local binding keeps two loads of different plug-ins apart.
    ModuleHandle handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr)
        return handle;
    // The loader's reason starts with the path again.
    const char* given = dlerror();
    std::string reason = given != nullptr ? given : "unknown error";
    // With the path "/p/a.so", the reason "/p/a.so: no such file" loses 7 + 2 characters, and the
    // message names the path once.
    if (reason.starts_with(path + ": "))
        reason.erase(0, path.size() + 2);
    return Failure{"cannot load plug-in " + path + ": " + reason};
}

void* FindExport(ModuleHandle module, const char* name) {
    return dlsym(module, name);
}

// Gives back one reference; the module stays mapped while another load of it is still held.
void UnloadModule(ModuleHandle module) {
    dlclose(module);
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::FILE* CreateNewFile(const std::filesystem::path& path) {
    // O_CREAT with O_EXCL checks for the name and makes the file in one step, so no other process
    // can slip in between.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (file < 0)
        return nullptr;
    std::FILE* stream = fdopen(file, "wb");
    if (stream == nullptr) {
        // close and unlink may overwrite errno. The empty file goes too, or a second attempt would
        // fail with EEXIST.
        const int error = errno;
        close(file);
        unlink(path.c_str());
        errno = error;
    }
    return stream;
}

bool CutFile(std::FILE* file, std::uint64_t size) {
    // off_t is signed: a larger size would turn negative in the cast below.
    if (size > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        errno = EFBIG;
        return false;
    }
    // Bytes still buffered would otherwise be written after the cut and grow the file again. The
    // file offset does not move, so unless the stream appends, a write without a seek may leave a
    // gap of zeros.
    return std::fflush(file) == 0 && ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

std::optional<FileFacts> FactsOf(std::FILE* file) {
    struct stat facts {};
    if (fstat(fileno(file), &facts) != 0)
        return std::nullopt;
    return FileFacts{IdentityOf(facts), StampOf(facts)};
}

std::optional<FileStamp> StampOf(std::FILE* file) {
    struct stat facts {};
    if (fstat(fileno(file), &facts) != 0)
        return std::nullopt;
    return StampOf(facts);
}

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
    struct stat facts {};
    if (stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return std::nullopt;
    return StampOf(facts);
}

bool IsPlainFolder(const std::filesystem::path& path) {
    struct stat facts {};
    return lstat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

FileSystemForm ThisSystemsForm() {
    return FileSystemForm::Posix;
}

std::string NameKey(const std::string& name) {
    return name;
}

Entry Inspect(const std::filesystem::path& path) {
    struct stat facts {};
    if (lstat(path.c_str(), &facts) != 0)
        return Entry{
            // ENOTDIR means that a parent in the path is no folder, so nothing can stand there.
            // After other errors, such as a refused search of a folder, something may, and it must
            // not pass for missing.
            errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : EntryKind::Other, {}, {}};
    if (S_ISLNK(facts.st_mode))
        return Entry{EntryKind::Link, {}, {}};
    if (!S_ISREG(facts.st_mode))
        return Entry{EntryKind::Other, {}, {}};
    return Entry{EntryKind::File, IdentityOf(facts), StampOf(facts)};
}

InspectedFolder InspectFolder(const std::filesystem::path& folder) {
    // The folder's final path and volume stay empty here, as InspectIn needs only the path.
    return InspectedFolder{folder, {}, 0};
}

Entry InspectIn(const InspectedFolder& folder, const std::filesystem::path& name) {
    return Inspect(folder.path / name);
}

Result<std::FILE*> OpenFileToRead(const std::filesystem::path& path) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer; a plain file reads the same with it.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return Failure{std::strerror(errno)};
    if (const char* wrong = NotPlainFile(file)) {
        close(file);
        return Failure{wrong};
    }
    std::FILE* stream = fdopen(file, "rb");
    if (stream == nullptr) {
        const int error = errno;
        close(file);
        return Failure{std::strerror(error)};
    }
    return stream;
}

// The switch is atomic: others see the old file or the new one under the name. It fails between
// two file systems.
Result<> RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (rename(from.c_str(), to.c_str()) != 0)
        return Failure{std::strerror(errno)};
    return Done{};
}

Result<> RemoveFile(const std::filesystem::path& path) {
    if (unlink(path.c_str()) != 0)
        return Failure{std::strerror(errno)};
    return Done{};
}

int RedirectStdout(std::FILE* file) {
    const int saved = dup(1);
    // Descriptor 1 itself is replaced, so output that bypasses stdio is redirected too. If the
    // copy cannot be made, standard output is left alone, since there would be no way back.
    if (saved >= 0 && dup2(fileno(file), 1) < 0) {
        close(saved);
        return -1;
    }
    return saved;
}

void RestoreStdout(int saved) {
    dup2(saved, 1);
    close(saved);
}

const char* NullDevice() {
    return "/dev/null";
}

Result<Pipe> OpenPipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return Failure{std::strerror(errno)};
    std::FILE* read = fdopen(ends[0], "rb");
    // The second stream is tried only after the first succeeded, so a null write covers both
    // failures, and ends[1] has no stream in the cleanup below.
    std::FILE* write = read != nullptr ? fdopen(ends[1], "wb") : nullptr;
    if (write == nullptr) {
        const int error = errno;
        if (read != nullptr)
            std::fclose(read);
        else
            close(ends[0]);
        close(ends[1]);
        return Failure{std::strerror(error)};
    }
    return Pipe{read, write};
}

int ProcessId() {
    return static_cast<int>(getpid());
}

std::string SystemErrorText(std::uint32_t code) {
    return "system error " + std::to_string(code);
}

std::filesystem::path ProgramFolder() {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return file.parent_path();
}

const char* PluginFileName() {
    return "ORB-1.0.so";
}

std::vector<std::string> CommandLine(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool StderrIsTerminal() {
    return isatty(2) != 0;
}

void CatchInterrupt() {
    // Caught once: the handler is reset, so that a second Ctrl-C ends the program.
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, a blocking call that Ctrl-C breaks into can return EINTR rather than
    // carry on.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

bool Interrupted() {
    return interrupted;
}

std::size_t PageSize() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

void* ReservePages(std::size_t size) {
    // Address space only, until a page is written.
    void* pages =
        mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null.
    return pages == MAP_FAILED ? nullptr : pages;
}

bool ProtectPages(void* begin, std::size_t size, PageAccess access) {
    const int protection = access == PageAccess::None   ? PROT_NONE
                           : access == PageAccess::Read ? PROT_READ
                                                        : PROT_READ | PROT_WRITE;
    return mprotect(begin, size, protection) == 0;
}

void ReleasePages(void* begin, std::size_t size) {
    munmap(begin, size);
}

// A byte-range lock of the open file description (an OFD lock): it conflicts with the POSIX
// locks that Wine takes for LockFileEx, and unlike a process's POSIX locks it is not lost
// when another descriptor of the file in this process closes. flock would not do: Linux keeps
// its locks apart from byte-range ones. The file is never opened through a link, and a file
// that was removed while this run waited is not the lock any more: then try again.
Result<std::optional<FileLock>> TakeFileLock(const std::filesystem::path& path) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int file =
            open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (file < 0)
            return Failure{errno == ELOOP ? "it is a link" : std::strerror(errno)};
        struct stat opened {};
        if (fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            close(file);
            return Failure{"it is not a plain file"};
        }
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = 0;
        range.l_len = 1;
        // Does not wait. The kernel wants l_pid to be zero for this kind of lock, which the empty
        // initializer sees to.
        if (fcntl(file, F_OFD_SETLK, &range) != 0) {
            const int error = errno;
            close(file);
            // Another holder is an expected answer, not a failure: a result with no lock in it.
            if (error == EAGAIN || error == EACCES)
                return std::optional<FileLock>();
            return Failure{std::strerror(error)};
        }
        struct stat named {};
        // If the holder removed the file between the open and the lock, this lock is on a nameless
        // inode while another process can lock a new file of that name. Only when the name still
        // leads to the locked inode is the descriptor kept, and it stays open as the lock.
        if (stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino)
            return std::optional<FileLock>(FileLock{file});
        close(file);
    }
    return Failure{"the lock file keeps changing"};
}

void ReleaseFileLock(FileLock lock) {
    close(static_cast<int>(lock.handle));
}

std::filesystem::path ProgramPath() {
    std::error_code error;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return file;
}

Result<ChildEnd> RunChild(const std::filesystem::path& program,
                          const std::vector<std::string>& words, double timeoutSeconds) {
    std::vector<std::string> line{program.string()};
    line.insert(line.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of line, which must not change or go before the spawn.
    for (std::string& word : line)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns its error number instead of setting errno.
    if (const int failed =
            posix_spawn(&child, line.front().c_str(), nullptr, nullptr, argv.data(), environ);
        failed != 0)
        return Failure{std::strerror(failed)};
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(timeoutSeconds));
    std::optional<ChildEnd::Kind> ended;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            // Checked before the status: a child killed below would show signal 9 and read as a
            // crash. One that ended by itself just before the kill is reported by the same reason.
            if (ended)
                return ChildEnd{*ended, 0};
            if (WIFSIGNALED(status))
                return ChildEnd{ChildEnd::Kind::Crashed,
                                static_cast<std::uint32_t>(WTERMSIG(status))};
            return ChildEnd{ChildEnd::Kind::Exited,
                            static_cast<std::uint32_t>(WEXITSTATUS(status))};
        }
        if (done < 0 && errno != EINTR)
            return Failure{std::strerror(errno)};
        // Kills once and keeps the first reason. The loop then goes on until waitpid has collected
        // the child, so no zombie is left; until then its process id cannot pass to another
        // process.
        if (!ended && (Interrupted() || std::chrono::steady_clock::now() >= deadline)) {
            ended = Interrupted() ? ChildEnd::Kind::Interrupted : ChildEnd::Kind::TimedOut;
            kill(child, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string CrashCodeText(std::uint32_t code) {
    const char* name = strsignal(static_cast<int>(code));
    return "signal " + std::to_string(code) +
           (name != nullptr ? std::string(" (") + name + ")" : "");
}

std::optional<ProcessUsage> UsageOfThisProcess() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return std::nullopt;
    ProcessUsage usage;
    char line[256];
    bool found = false;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        unsigned long long kilobytes = 0;
        // Only the RssAnon line matches: "RssAnon: 1200 kB" gives 1200 * 1024 = 1228800 bytes.
        if (std::sscanf(line, "RssAnon: %llu kB", &kilobytes) == 1) {
            usage.privateBytes = kilobytes * 1024;
            found = true;
        }
    }
    std::fclose(status);
    std::error_code error;
    // The listing's own descriptor is counted too, the same in each reading, so growth between two
    // readings is unaffected. The status file is closed before and does not count.
    for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end;
         !error && entry != end; entry.increment(error))
        ++usage.handles;
    if (!found || error)
        return std::nullopt;
    return usage;
}

ModuleHandle ModuleContaining(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0)
        return nullptr;
    // The image's base address, not a handle from dlopen: equal results mean the same module.
    return info.dli_fbase;
}

bool ModuleIsLoaded(const std::string& path) {
    // RTLD_NOLOAD loads nothing, but a hit still adds a reference; without the dlclose below,
    // asking would keep the module loaded.
    ModuleHandle handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    dlclose(handle);
    return true;
}

} // namespace host
