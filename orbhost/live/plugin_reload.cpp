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
    if (const host::Result<> fits = FitsAPlugin(copies_.original(), stamp); !fits)
        return host::Failure{fits.error()};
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
    if (copying_)
        return TakeCopy(session);
    const FileStamp stamp = StampOf(copies_.original());
    if (!watch_->Look(stamp, now))
        return false;
    changeSeen_ = watch_->seenSince();
    if (const host::Result<> started = StartCopy(stamp); !started)
        return Load(session, host::Failure{started.error()});
    return false;
}

host::Result<> PluginReload::StartCopy(const FileStamp& stamp) {
    if (const host::Result<> fits = FitsAPlugin(copies_.original(), stamp); !fits)
        return fits;
    const host::Result<std::filesystem::path> place = copies_.NextPlace();
    if (!place)
        return host::Failure{place.error()};
    copying_.emplace(copies_.original(), stamp, *place);
    return host::Done{};
}

// A file that changed while it was copied has another stamp, which the watch tries once it
// has settled.
bool PluginReload::TakeCopy(LiveSession& session) {
    const BuildCopy::State state = copying_->Look();
    if (state == BuildCopy::State::Copying)
        return false;
    const std::filesystem::path copy = copying_->to();
    const std::string error = copying_->error();
    copying_.reset();
    if (state == BuildCopy::State::Failed)
        return Load(session, host::Failure{error});
    if (state == BuildCopy::State::Copied)
        return Load(session, copy);
    copies_.RemoveAllBut(loaded_);
    std::fprintf(
        stderr,
        "orbhost: %s: the file changed while it was copied; tried again once it holds still\n",
        Name().c_str());
    return false;
}

bool PluginReload::Load(LiveSession& session, const host::Result<std::filesystem::path>& copy) {
    std::string error;
    const host::Result<std::string> reloaded =
        copy ? session.Reload(*copy) : host::Result<std::string>(host::Failure{copy.error()});
    if (reloaded) {
        ++loads_;
        loaded_ = *copy;
        justLoaded_ = true;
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
    const std::chrono::duration<double> since = Clock::now() - changeSeen_;
    std::fprintf(stderr, "orbhost: %s: first frame %.2f s after the change was seen\n",
                 Name().c_str(), since.count());
    justLoaded_ = false;
}

std::string PluginReload::Name() const {
    return copies_.original().filename().string() + ", load " + std::to_string(loads_);
}

} // namespace orbhost
