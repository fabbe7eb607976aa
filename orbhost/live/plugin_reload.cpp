/*
 * Carries a rebuilt plug-in from its file into the running session. FirstCopy has to succeed
 * first, since it creates the watch without which Poll does nothing. Poll then runs one build at a
 * time through the steps: a settled stamp starts a copy, a later Poll takes it up, and Load hands
 * it to the session. The copy flown and the one before it are kept as a pair with their load
 * numbers; Load shifts that pair forward and GoBack shifts it back when a build faults.
 */
#include "orbhost/live/plugin_reload.h"

#include "orbhost/messages/failure.h"
#include "orbhost/messages/formatted.h"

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
    // The stamp is taken before the copy, so a file rewritten during the copy differs from what
    // the watch starts with and is tried later as a new build.
    const FileStamp stamp = StampOf(copies_.original());
    if (const host::Result<> fits = FitsAPlugin(copies_.original(), stamp); !fits)
        return host::Failure{fits.error()};
    host::Result<std::filesystem::path> copy = copies_.Copy();
    if (!copy)
        return copy;
    watch_.emplace(stamp);
    loads_ = 1;
    loadNumber_ = 1;
    loaded_ = *copy;
    return copy;
}

bool PluginReload::Poll(LiveSession& session, Clock::time_point now) {
    if (!watch_ || now - lastLook_ < LookEvery)
        return false;
    lastLook_ = now;
    // While a copy is under way the watch is not consulted; a change made meanwhile is noticed at
    // the first look afterwards. With looks 50 ms apart, a change first seen at 100 ms starts its
    // copy at 300 ms at the earliest and is loaded at 350 ms at the earliest.
    if (copying_)
        return TakeCopy(session);
    const FileStamp stamp = StampOf(copies_.original());
    if (!watch_->Look(stamp, now))
        return false;
    changeSeen_ = watch_->seenSince();
    // A refusal goes through Load as well, so that it reaches standard error and the title. The
    // watch has already marked this stamp as tried, so the message is not repeated at every look.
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
    copying_.emplace(copies_.original(), stamp, *place, thread_);
    return host::Done{};
}

// A file that changed while it was copied has another stamp, which the watch tries once it
// has settled.
bool PluginReload::TakeCopy(LiveSession& session) {
    const BuildCopy::State state = copying_->Look();
    if (state == BuildCopy::State::Copying)
        return false;
    // Path and error are copied out because both accessors return references into the object that
    // reset destroys.
    const std::filesystem::path copy = copying_->to();
    const std::string error = copying_->error();
    copying_.reset();
    if (state == BuildCopy::State::Failed)
        return Load(session, host::Failure{error});
    if (state == BuildCopy::State::Copied)
        return Load(session, copy);
    copies_.RemoveAllBut(loaded_, good_);
    Warn(Name() + ": the file changed while it was copied; tried again once it holds still");
    return false;
}

bool PluginReload::Load(LiveSession& session, const host::Result<std::filesystem::path>& copy) {
    std::string error;
    const host::Result<std::string> reloaded =
        copy ? session.Reload(*copy) : host::Result<std::string>(host::Failure{copy.error()});
    // A start-up fault counts as a load too, so that GoBack finds the previous build in good_. If
    // load 1 flies and the next build faults, loaded_ is load 2 and good_ load 1; GoBack returns
    // to load 1, and the build after that becomes load 3, because loads_ never goes down. A
    // refusal without a fault leaves the pair as it was.
    if (reloaded || session.faulted()) {
        good_ = loaded_;
        goodNumber_ = loadNumber_;
        loaded_ = *copy;
        loadNumber_ = ++loads_;
    }
    if (session.faulted()) {
        GoBack(session);
        return true;
    }
    if (reloaded) {
        justLoaded_ = true;
        problem_.clear();
        error = *reloaded;
    } else {
        error = copy ? AboutOriginal(reloaded.error(), *copy, copies_.original()) : copy.error();
        problem_ = "the new file is not flown: " + error;
    }
    copies_.RemoveAllBut(loaded_, good_);
    if (!error.empty())
        Warn(Name() + ": " + error);
    return true;
}

bool PluginReload::GoBack(LiveSession& session) {
    // Fault and name are saved first: the numbers change below, and after Reload session.fault()
    // is read again for the build gone back to.
    const host::PluginFault fault = *session.fault();
    const std::string faulted = Name();
    const int faultedNumber = loadNumber_;
    justLoaded_ = false;
    if (good_.empty()) {
        Warn(faulted + ": " + host::FaultText(fault) + "; there is no earlier build to go back to");
        return false;
    }
    loaded_ = good_;
    loadNumber_ = goodNumber_;
    // Emptied before the reload, so that if this build faults as well, the next GoBack finds
    // nothing earlier and ends instead of flying the same build again and again.
    good_.clear();
    const host::Result<std::string> reloaded = session.Reload(loaded_);
    const bool flying = reloaded && !session.faulted();
    const std::string why = flying     ? ""
                            : reloaded ? host::FaultText(*session.fault())
                                       : reloaded.error();
    Warn(faulted + ": " + host::FaultText(fault) + "; back to load " + std::to_string(loadNumber_) +
         (flying ? "" : ", which cannot be flown either: " + why));
    const char* verb = fault.kind == host::FaultKind::Crashed     ? " crashed"
                       : fault.kind == host::FaultKind::Hung      ? " hung"
                       : fault.kind == host::FaultKind::Forbidden ? " did what it must not"
                                                                  : " was stopped";
    const std::string in = fault.call.empty() ? "" : " in " + fault.call;
    // With an empty fault.call this reads, for example, "load 2 hung, back to load 1". It stays
    // until a later Load succeeds or replaces it with its own reason.
    problem_ = "load " + std::to_string(faultedNumber) + verb + in + ", back to load " +
               std::to_string(loadNumber_);
    copies_.RemoveAllBut(loaded_);
    return flying;
}

void PluginReload::FrameShown(Clock::time_point now) {
    if (!justLoaded_)
        return;
    // Counted from the look that first saw the new stamp, so the settling time and the copy are
    // included.
    const std::chrono::duration<double> since = now - changeSeen_;
    Warn(Formatted("%s: first frame %.2f s after the change was seen", Name().c_str(),
                   since.count()));
    justLoaded_ = false;
}

std::string PluginReload::Name() const {
    return copies_.original().filename().string() + ", load " + std::to_string(loadNumber_);
}

} // namespace orbhost
