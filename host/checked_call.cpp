// The portable half of the checked call: what a call's record shows, in findings and in
// words, and the floating-point modes, which both processors this host runs on read and set
// with the same instructions.
#include "host/checked_call.h"

#include <cstdio>

namespace host {

// Head of the chain of calls in progress; each record's outer leads to the call around it.
extern "C" CallRecord* orb_checked_innermost;

namespace {

constexpr std::uintptr_t DirectionFlag = 0x400;
// MXCSR's low six bits are flags that arithmetic sets as it goes, not modes.
constexpr std::uint32_t MxcsrModes = 0xFFC0;
// The tag word has two bits for each x87 register, and 3 means empty, so all ones is an empty
// stack.
constexpr std::uint16_t X87EmptyTags = 0xFFFF;

// The modes the host's code runs in, and whether the plug-in keeps others.
FloatModes hostModes;
// While this is false, InHostModes leaves the modes alone.
bool pluginModes = false;

std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*x", digits, static_cast<unsigned>(value));
    return text;
}

const char* RoundingText(std::uint32_t field) {
    static const char* const names[] = {"rounding to nearest", "rounding down", "rounding up",
                                        "rounding toward zero"};
    return names[field & 3];
}

// The words joined as a list: "A", "A and B", "A, B and C".
void AddListed(std::string& text, const std::string& word, bool last, bool first) {
    if (!first)
        text += last ? " and " : ", ";
    text += word;
}

std::string Described(std::string text, const std::string& part) {
    if (part.empty())
        return text;
    return text.empty() ? part : text + ", " + part;
}

std::string ModesText(const char* name, std::uint32_t from, std::uint32_t to, int digits,
                      const std::string& what) {
    return std::string("changed ") + name + " from " + Hex(from, digits) + " to " +
           Hex(to, digits) + " (" + what + ")";
}

} // namespace

// Compares the states saved before and after the call. Register 0 is the stack pointer, reported
// as a signed distance, so the loop over the other kept registers starts at 1; bit i of
// changedRegisters belongs to KeptRegisterNames[i].
CallFindings Examine(const CallRecord& record) {
    NoteRegistersSet(record);
    const MachineState& before = record.before;
    const MachineState& after = record.after;
    CallFindings findings;
    findings.stackMoved = static_cast<std::intptr_t>(after.registers[0] - before.registers[0]);
    for (int i = 1; i < KeptRegisterCount; ++i)
        if (after.registers[i] != before.registers[i])
            findings.changedRegisters |= 1u << i;
    findings.directionFlag = (after.flags & DirectionFlag) != 0;
    // Modes recorded on entry, where the record has them, are the ones to compare with; otherwise
    // those from before the call serve. Both sides drop MXCSR's status flags, so ordinary
    // arithmetic does not count as a change.
    findings.entered = record.enterOwn != 0
                           ? record.enter
                           : FloatModes{before.mxcsr & MxcsrModes,
                                        static_cast<std::uint16_t>(before.x87Environment[0])};
    findings.left = {after.mxcsr & MxcsrModes, static_cast<std::uint16_t>(after.x87Environment[0])};
    // Word 2 of the saved environment holds the tags, as word 0 holds the control word. Tags of
    // 0x3FFF have only the top pair not equal to 3, which counts as one value left.
    const std::uint32_t tags = after.x87Environment[2] & X87EmptyTags;
    if (tags != X87EmptyTags)
        for (int slot = 0; slot < 8; ++slot)
            if (((tags >> (2 * slot)) & 3) != 3)
                ++findings.x87Left;
    return findings;
}

// Words the register, stack and direction flag findings as one sentence. The changed registers are
// counted first, so that the last one named can be joined with "and". At least one of the three
// findings must be present, or the sentence stops after "with".
std::string BrokenText(const CallFindings& findings) {
    std::string registers;
    int named = 0, changed = 0;
    for (int i = 1; i < KeptRegisterCount; ++i)
        changed += (findings.changedRegisters >> i) & 1;
    for (int i = 1; i < KeptRegisterCount; ++i)
        if ((findings.changedRegisters >> i) & 1) {
            ++named;
            AddListed(registers, KeptRegisterNames[i], named == changed, named == 1);
        }
    std::string parts[3];
    int count = 0;
    if (changed > 0)
        parts[count++] = registers + " changed";
    if (findings.stackMoved != 0) {
        // The sign goes into the words: a move of -8 reads "8 bytes lower".
        const std::intptr_t bytes =
            findings.stackMoved > 0 ? findings.stackMoved : -findings.stackMoved;
        parts[count++] = std::string(KeptRegisterNames[0]) + " " + std::to_string(bytes) +
                         (findings.stackMoved > 0 ? " bytes higher" : " bytes lower");
    }
    if (findings.directionFlag)
        parts[count++] = "the direction flag set";
    std::string text = "it returned with ";
    for (int i = 0; i < count; ++i)
        AddListed(text, parts[i], i + 1 == count, i == 0);
    return text;
}

// Names each group of bits that differs by its new value. From 0x1F80 to 0x9FC0 the bits 0x8040
// differ, which gives "flush to zero on, denormals as zero on".
std::string MxcsrText(const CallFindings& findings) {
    const std::uint32_t from = findings.entered.mxcsr, to = findings.left.mxcsr;
    const std::uint32_t changed = from ^ to;
    std::string what;
    if (changed & 0x8000)
        what = Described(what, (to & 0x8000) != 0 ? "flush to zero on" : "flush to zero off");
    // RoundingText keeps the low two bits, so the flush to zero bit above the field does no harm.
    if (changed & 0x6000)
        what = Described(what, RoundingText(to >> 13));
    if (changed & 0x0040)
        what =
            Described(what, (to & 0x0040) != 0 ? "denormals as zero on" : "denormals as zero off");
    if (changed & 0x1F80)
        what = Described(what, "exception masks " + Hex((to >> 7) & 0x3F, 2));
    return ModesText("MXCSR", from, to, 4, what);
}

// Works as MxcsrText does, on the control word's own layout: from 0x037F to 0x027F only 0x0100
// differs, and the precision field is now 2, "precision 53 bits".
std::string X87ControlText(const CallFindings& findings) {
    const std::uint32_t from = findings.entered.x87Control, to = findings.left.x87Control;
    const std::uint32_t changed = from ^ to;
    static const char* const precisions[] = {"precision 24 bits", "precision reserved",
                                             "precision 53 bits", "precision 64 bits"};
    std::string what;
    if (changed & 0x0300)
        what = Described(what, precisions[(to >> 8) & 3]);
    if (changed & 0x0C00)
        what = Described(what, RoundingText(to >> 10));
    if (changed & 0x003F)
        what = Described(what, "exception masks " + Hex(to & 0x3F, 2));
    // 0x0F3F is the union of the three fields above, so this catches every other bit.
    if (changed & ~0x0F3Fu)
        what = Described(what, "reserved bits changed");
    return ModesText("the x87 control word", from, to, 4, what);
}

std::string X87StackText(const CallFindings& findings) {
    return "left " + std::to_string(findings.x87Left) +
           (findings.x87Left == 1 ? " value" : " values") + " on the x87 stack";
}

// Without the status flags, two readings in the same modes compare equal, as InHostModes needs.
FloatModes CurrentFloatModes() {
    std::uint32_t mxcsr;
    std::uint16_t control;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    asm volatile("fnstcw %0" : "=m"(control));
    return {mxcsr & MxcsrModes, control};
}

// MXCSR is loaded whole, so modes that came from CurrentFloatModes also clear its status flags.
void SetFloatModes(FloatModes modes) {
    asm volatile("ldmxcsr %0" : : "m"(modes.mxcsr));
    asm volatile("fldcw %0" : : "m"(modes.x87Control));
}

// Call this while the host's own modes are in force: InHostModes loads whatever was current here.
void NoteHostModes() {
    hostModes = CurrentFloatModes();
}

void NotePluginModes(bool own) {
    pluginModes = own;
}

const CallRecord* InnermostCheckedCall() {
    return orb_checked_innermost;
}

void ResetCheckedCalls(const CallRecord& outermost) {
    // A fault before the thunk had begun the call left nothing to put back.
    if (outermost.thunkStack == 0)
        return;
    // Drops this record and every call nested inside it from the chain.
    orb_checked_innermost = outermost.outer;
    // The values a call left on the x87 stack go, and the control word with them.
    asm volatile("fninit\n\tcld" : : : "memory");
    // This must come after fninit, which resets the control word. MXCSR goes back unmasked, with
    // the status flags it had before the call.
    SetFloatModes(
        {outermost.before.mxcsr, static_cast<std::uint16_t>(outermost.before.x87Environment[0])});
}

// Switches to the host's modes for the guard's lifetime. A guard made inside another finds the
// host's modes already loaded and does nothing, so only the one that switched restores the
// plug-in's.
InHostModes::InHostModes() {
    if (!pluginModes)
        return;
    plugin_ = CurrentFloatModes();
    if (plugin_ == hostModes)
        return;
    SetFloatModes(hostModes);
    switched_ = true;
}

// Modes changed during the guard's life are overwritten only if it had switched.
InHostModes::~InHostModes() {
    if (switched_)
        SetFloatModes(plugin_);
}

} // namespace host
