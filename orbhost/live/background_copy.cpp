/*
 * Copies a file piece by piece, on another thread or lazily on the caller's, under a byte limit
 * and a stop flag. Copied reads and writes and tells failure as text; CopyAtMost turns that text
 * into a result and clears away the partial file; BackgroundCopy runs CopyAtMost through a future.
 * That future is also the record of ownership: once Take has emptied it, the destructor leaves the
 * file alone.
 */
#include "orbhost/live/background_copy.h"

#include "host/path_text.h"
#include "host/platform/platform.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace orbhost {

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A stop waits at most for one piece.
constexpr std::size_t PieceBytes = 1 << 20;

// Why the copy failed, or nothing; made says whether the file at to is the copy's.
std::string Copied(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::uintmax_t limit, const std::atomic<bool>& stop, std::uintmax_t& copied,
                   bool& made) {
    const File in(host::OpenFile(from, "rb"), std::fclose);
    if (!in)
        return "cannot open " + host::PathText(from) + ": " + std::strerror(errno);
    File out(host::CreateNewFile(to), std::fclose);
    if (!out)
        return "cannot make " + host::PathText(to) + ": " + std::strerror(errno);
    // Set only once the new file is open, so that a failure before this point leaves whatever
    // stands at to untouched.
    made = true;
    std::vector<char> piece(PieceBytes);
    for (;;) {
        if (stop)
            return "the copy was given up";
        const std::size_t got = std::fread(piece.data(), 1, piece.size(), in.get());
        if (got == 0)
            break;
        copied += got;
        // Checked before the write, so the new file never holds more than limit: with a limit of
        // 1.5 MB the first piece passes and a full second one, making 2 MB, is refused unwritten.
        if (copied > limit)
            return host::PathText(from) + " grew beyond " + std::to_string(limit >> 20) +
                   " MB while it was copied";
        if (std::fwrite(piece.data(), 1, got, out.get()) != got)
            return "cannot write " + host::PathText(to) + ": " + std::strerror(errno);
    }
    // A read of nothing means the end or an error alike; only this tells them apart.
    if (std::ferror(in.get()))
        return "cannot read " + host::PathText(from) + ": " + std::strerror(errno);
    // Closing writes out what is still buffered, so a full disk may show only here. The release
    // keeps the deleter from closing the file again.
    if (std::fclose(out.release()) != 0)
        return "cannot write " + host::PathText(to) + ": " + std::strerror(errno);
    return "";
}

} // namespace

host::Result<std::uintmax_t> CopyAtMost(const std::filesystem::path& from,
                                        const std::filesystem::path& to, std::uintmax_t limit,
                                        const std::atomic<bool>& stop) {
    std::uintmax_t copied = 0;
    bool made = false;
    // Both files are closed when this returns, which the removal below needs on systems that keep
    // an open file from being removed.
    const std::string failure = Copied(from, to, limit, stop, copied, made);
    if (failure.empty())
        return copied;
    std::error_code ignored;
    if (made)
        std::filesystem::remove(to, ignored);
    return host::Failure{failure};
}

// What the thread throws would come out of the destructor's wait.
BackgroundCopy::BackgroundCopy(const std::filesystem::path& from, const std::filesystem::path& to,
                               std::uintmax_t limit, CopyThread thread)
    : to_(to),
      copying_(std::async(thread == CopyThread::Own ? std::launch::async : std::launch::deferred,
                          [this, from, to, limit]() -> host::Result<std::uintmax_t> {
                              try {
                                  // The thread reads stop_ through this, so stop_ must stay
                                  // declared before copying_, whose initialiser starts the thread.
                                  return CopyAtMost(from, to, limit, stop_);
                              } catch (const std::bad_alloc&) {
                                  return host::Failure{"out of memory for the copy of " +
                                                       host::PathText(from)};
                              }
                          })) {}

// A copy that failed has been removed already.
BackgroundCopy::~BackgroundCopy() {
    if (!copying_.valid())
        return;
    // Must come before get: a copy put off and never asked for runs inside that call, and then
    // gives up before its first read.
    stop_ = true;
    if (copying_.get()) {
        std::error_code ignored;
        std::filesystem::remove(to_, ignored);
    }
}

std::optional<host::Result<std::uintmax_t>> BackgroundCopy::Take() {
    // A copy put off for the caller's thread is never ready until it is asked for.
    if (!copying_.valid() ||
        copying_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        return std::nullopt;
    // Leaves the future invalid, so later calls return nothing.
    return copying_.get();
}

} // namespace orbhost
