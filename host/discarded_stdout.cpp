#include "host/discarded_stdout.h"

#include "host/platform/platform.h"

#include <array>
#include <cerrno>
#include <system_error>

namespace host {

namespace {

// Reads until every writer has closed its end; a signal that broke into a read is no end.
void Drain(std::FILE* pipe) {
    std::array<char, 1 << 14> piece;
    for (;;) {
        if (std::fread(piece.data(), 1, piece.size(), pipe) > 0)
            continue;
        if (!std::ferror(pipe) || errno != EINTR)
            return;
        std::clearerr(pipe);
    }
}

} // namespace

DiscardedStdout::DiscardedStdout() {
    if (!IntoPipe())
        redirect_.emplace(NullDevice());
}

bool DiscardedStdout::IntoPipe() {
    const Result<Pipe> pipe = OpenPipe();
    if (!pipe)
        return false;
    redirect_.emplace(pipe->write);
    // Standard output holds the pipe now, if it could: the pipe's own end goes, so that the
    // pipe ends with the redirect.
    std::fclose(pipe->write);
    if (redirect_->active()) {
        try {
            drain_ = std::thread(Drain, pipe->read);
            drained_ = pipe->read;
            return true;
        } catch (const std::system_error&) {
            // No thread to empty the pipe: it would fill, and the plug-in wait on it.
        }
    }
    redirect_.reset();
    std::fclose(pipe->read);
    return false;
}

DiscardedStdout::~DiscardedStdout() {
    redirect_.reset();
    if (drain_.joinable()) {
        drain_.join();
        std::fclose(drained_);
    }
}

} // namespace host
