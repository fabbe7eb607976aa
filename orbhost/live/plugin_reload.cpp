#include "orbhost/live/plugin_reload.h"

#include "orbhost/message_text.h"

#include <cstdio>

namespace orbhost {

namespace {

constexpr std::chrono::milliseconds LookEvery{50};

// A message about the copy, told of the file the user knows.
std::string AboutOriginal(std::string message, const std::filesystem::path& copy,
                          const std::filesystem::path& original) {
    const std::string copyText = copy.string();
    for (std::size_t at = message.find(copyText); at != std::string::npos;
         at = message.find(copyText, at + 1))
        message.replace(at, copyText.size(), original.string());
    return message;
}

} // namespace

host::Result<std::filesystem::path> PluginReload::FirstCopy() {
    const FileStamp stamp = StampOf(copies_.original());
    host::Result<std::filesystem::path> copy = copies_.Copy();
    if (!copy)
        return copy;
    watch_.emplace(stamp);
    loads_ = 1;
    loaded_ = *copy;
    return copy;
}

bool PluginReload::Poll(LiveSession& session, Clock::time_point now) {
    if (!watch_ || now - lastLook_ < LookEvery)
        return false;
    lastLook_ = now;
    const FileStamp stamp = StampOf(copies_.original());
    if (!watch_->Look(stamp, now))
        return false;
    return Load(session, stamp);
}

bool PluginReload::Load(LiveSession& session, const FileStamp& stamp) {
    std::string error;
    const host::Result<std::filesystem::path> copy = copies_.Copy();
    const host::Result<std::string> reloaded =
        copy ? session.Reload(*copy) : host::Result<std::string>(host::Failure{copy.error()});
    if (reloaded) {
        ++loads_;
        loaded_ = *copy;
        justLoaded_ = stamp;
        problem_.clear();
        error = *reloaded;
    } else {
        error = copy ? AboutOriginal(reloaded.error(), *copy, copies_.original()) : copy.error();
        problem_ = "the new file is not flown: " + error;
    }
    copies_.RemoveAllBut(loaded_);
    if (!error.empty())
        std::fprintf(stderr, "orbhost: %s: %s\n", Name().c_str(), EscapedText(error).c_str());
    return true;
}

void PluginReload::FrameShown() {
    if (!justLoaded_)
        return;
    const auto changed = std::chrono::file_clock::to_sys(justLoaded_->time);
    const std::chrono::duration<double> since = std::chrono::system_clock::now() - changed;
    std::fprintf(stderr, "orbhost: %s: first frame %.2f s after the file changed\n", Name().c_str(),
                 since.count());
    justLoaded_.reset();
}

std::string PluginReload::Name() const {
    return copies_.original().filename().string() + ", load " + std::to_string(loads_);
}

} // namespace orbhost
