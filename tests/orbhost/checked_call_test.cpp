// The checked call that every call into the plug-in goes through: what it finds of functions
// that break the calling convention in one way each, that it puts the host's state back, that
// calls inside calls are each their own, that the host's services run in the host's modes, and
// that a fault that jumps out of calls leaves its bookkeeping as before them.
#include "host/checked_call.h"
#include "host/crash_guard.h"
#include "tests/orbhost/misbehaving.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

constexpr std::uintptr_t DirectionFlag = 0x400;
constexpr FloatModes Flushing{0xFF80, 0x037F}; // flush to zero, rounding toward zero

// Everything that the checked call found of one call, in its words.
std::string Said(const CallFindings& findings) {
    std::string said;
    const auto add = [&said](const std::string& text) {
        said += (said.empty() ? "" : "; ") + text;
    };
    if (findings.Broken())
        add(BrokenText(findings));
    if (findings.MxcsrChanged())
        add(MxcsrText(findings));
    if (findings.X87ControlChanged())
        add(X87ControlText(findings));
    if (findings.x87Left > 0)
        add(X87StackText(findings));
    return said;
}

// The state the host's code runs in here, as a call of a function that keeps it all sees it.
struct Probe {
    bool directionFlag;
    int x87Values;
};

Probe ProbeHere() {
    CallRecord record;
    const std::uintptr_t flags = CallChecked(record, &misbehaving::orb_test_flags);
    return {(flags & DirectionFlag) != 0, Examine(record).x87Left};
}

TEST(CheckedCall, FindsWhatEachFunctionChangedAndPutsTheHostsStateBack) {
    const FloatModes hostModes = CurrentFloatModes();
    for (int i = 0; i < misbehaving::CaseCount; ++i) {
        const misbehaving::Case& test = misbehaving::Cases[i];
        CallRecord record;
        CallChecked(record, test.function);
        EXPECT_EQ(Said(Examine(record)), test.found) << test.name;
        EXPECT_EQ(CurrentFloatModes(), hostModes) << test.name;
        const Probe probe = ProbeHere();
        EXPECT_FALSE(probe.directionFlag) << test.name;
        EXPECT_EQ(probe.x87Values, 0) << test.name;
        EXPECT_EQ(InnermostCheckedCall(), nullptr) << test.name;
    }
}

TEST(CheckedCall, HandsArgumentsOverAndTheResultBack) {
    using Fn = std::int32_t (*)(std::int32_t, std::uint32_t, const char*, std::int32_t);
    const Fn sum = [](std::int32_t a, std::uint32_t b, const char* c, std::int32_t d) {
        return a * 1000 + static_cast<std::int32_t>(b) * 100 + (c[0] - '0') * 10 + d;
    };
    CallRecord record;
    EXPECT_EQ(CallChecked(record, sum, -4, 3u, "2", 1), -4000 + 300 + 20 + 1);
    EXPECT_EQ(Said(Examine(record)), "");
}

// A function of the plug-in's inside a call back: what it saw of the modes, and the checked
// call of another inside it.
struct Inside {
    FloatModes seen;
    std::string innerSaid;
    bool service = false; // the call back is a host service
};

void LookInside(void* context) {
    Inside& inside = *static_cast<Inside*>(context);
    if (inside.service) {
        const InHostModes modes;
        inside.seen = CurrentFloatModes();
        return;
    }
    inside.seen = CurrentFloatModes();
    CallRecord inner;
    CallChecked(inner, misbehaving::Cases[1].function);
    inside.innerSaid = Said(Examine(inner));
}

TEST(CheckedCall, CallsInsideCallsAreEachTheirOwn) {
    Inside inside;
    CallRecord outer;
    CallChecked(outer, &misbehaving::orb_test_calls_back, &LookInside, &inside);
    EXPECT_EQ(Said(Examine(outer)), "");
    EXPECT_EQ(inside.innerSaid, misbehaving::Cases[1].found);
    EXPECT_EQ(InnermostCheckedCall(), nullptr);
}

TEST(CheckedCall, GivesThePluginItsOwnModesAndTheHostItsOwn) {
    const FloatModes hostModes = CurrentFloatModes();
    Inside inside;
    CallRecord record;
    record.enter = Flushing;
    record.enterOwn = 1;
    CallChecked(record, &misbehaving::orb_test_calls_back, &LookInside, &inside);
    EXPECT_EQ(inside.seen, Flushing);
    EXPECT_EQ(Said(Examine(record)), "");
    EXPECT_EQ(CurrentFloatModes(), hostModes);
}

TEST(CheckedCall, TheHostsServicesRunInTheHostsModes) {
    NoteHostModes();
    NotePluginModes(true);
    const FloatModes hostModes = CurrentFloatModes();
    Inside inside;
    inside.service = true;
    CallRecord record;
    CallChecked(record, &misbehaving::orb_test_flushes_then_calls_back, &LookInside, &inside);
    EXPECT_EQ(inside.seen, hostModes);
    // The plug-in had its own back when the service returned, and left them.
    EXPECT_EQ(Said(Examine(record)),
              "changed MXCSR from 0x1f80 to 0xff80 (flush to zero on, rounding toward zero)");
    NotePluginModes(false);
}

int* volatile nowhere = nullptr;

void Crash(void*) {
    *nowhere = 1;
}

// The outermost call, its record outside the guard as the host keeps it, and inside it a
// call that spoils the modes, the x87 stack and the direction flag and crashes in a call
// back.
void CrashInside(void* outermost) {
    const auto crashing = [](void*) {
        CallRecord inner;
        CallChecked(inner, &misbehaving::orb_test_spoils_then_calls_back, &Crash, nullptr);
    };
    CallChecked(*static_cast<CallRecord*>(outermost), &misbehaving::orb_test_calls_back,
                static_cast<void (*)(void*)>(crashing), nullptr);
}

TEST(CheckedCall, AFaultLeavesTheBookkeepingAsBeforeTheCalls) {
    InstallCrashGuard(60.0, 1, 1);
    ASSERT_TRUE(CrashGuardInstalled());
    const FloatModes hostModes = CurrentFloatModes();
    CallRecord outermost;
    ASSERT_FALSE(RunGuarded("CrashInside", &CrashInside, &outermost));
    // The guard's way back clears the direction flag before any of the host's code runs.
    EXPECT_FALSE(ProbeHere().directionFlag);
    ResetCheckedCalls(outermost);
    EXPECT_EQ(InnermostCheckedCall(), nullptr);
    EXPECT_EQ(CurrentFloatModes(), hostModes);
    EXPECT_EQ(ProbeHere().x87Values, 0);
    CallRecord after;
    CallChecked(after, misbehaving::Cases[0].function);
    EXPECT_EQ(after.outer, nullptr);
    EXPECT_EQ(Said(Examine(after)), "");
}

} // namespace
