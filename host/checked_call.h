// Every call into the plug-in goes through one thunk, which notes the machine state that the
// calling convention says a function gives back as it found it, makes the call, notes that
// state again on the way back and puts the host's back before any of the host's code runs:
// the stack pointer and the registers a callee keeps, the direction flag, the x87 control
// word and stack, and MXCSR. What came back different is a plain set of findings, which the
// host and the validator turn into words. The thunk is in one file a processor.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace host {

// The floating-point modes: the x87 control word and MXCSR.
struct FloatModes {
    std::uint32_t mxcsr = 0;
    std::uint16_t x87Control = 0;

    friend bool operator==(const FloatModes&, const FloatModes&) = default;
};

// Room for the registers a callee keeps, the stack pointer first; the processor's file names
// as many as it has.
constexpr int KeptRegisterRoom = 8;
extern const int KeptRegisterCount;
extern const char* const KeptRegisterNames[];

// What the thunk saw on one side of the call.
struct MachineState {
    std::uintptr_t registers[KeptRegisterRoom] = {};
    std::uintptr_t flags = 0; // after the call only: before it the convention has them clear
    std::uint32_t mxcsr = 0;
    // As the x87 stores its environment: the control word, the status word and the tag
    // word in the low halves of the first three.
    std::uint32_t x87Environment[7] = {};
};

// One call's bookkeeping, filled by the thunk. The calls that are running are a chain from
// the innermost, which the thunk finds after the call without trusting any register.
struct CallRecord {
    CallRecord* outer = nullptr;
    std::uintptr_t thunkStack = 0; // the thunk's own stack pointer, to come back to
    // The modes the plug-in is entered with, when it has modes of its own.
    FloatModes enter;
    std::uint32_t enterOwn = 0;
    MachineState before, after;
};

// What one call gave back otherwise than it found it.
struct CallFindings {
    std::uint32_t changedRegisters = 0; // bit i: KeptRegisterNames[i], the stack pointer's aside
    std::intptr_t stackMoved = 0;       // bytes the stack pointer came back above where it was
    bool directionFlag = false;         // came back set
    FloatModes entered, left;           // the modes the call was entered with, and left
    int x87Left = 0;                    // values left on the x87 stack
    // A break of the calling convention: the host would have run on in a broken state.
    bool Broken() const { return changedRegisters != 0 || stackMoved != 0 || directionFlag; }
    bool MxcsrChanged() const { return left.mxcsr != entered.mxcsr; }
    bool X87ControlChanged() const { return left.x87Control != entered.x87Control; }
};

CallFindings Examine(const CallRecord& record);
// The registers that the thunk noted hold whatever the host's code had left in them, which a
// checker of memory may take for unset: it is told that they are as they are, so that
// comparing them is no use of unset memory. Where no such checker runs, this does nothing.
void NoteRegistersSet(const CallRecord& record);

// "it returned with EBX and ESI changed, ESP 4 bytes higher and the direction flag set"
std::string BrokenText(const CallFindings& findings);
// "MXCSR 0x1f80 to 0xe080 (flush to zero on, rounding toward zero)"
std::string MxcsrText(const CallFindings& findings);
// "the x87 control word 0x037f to 0x007f (precision 24 bits)"
std::string X87ControlText(const CallFindings& findings);
// "1 value on the x87 stack"
std::string X87StackText(const CallFindings& findings);

// The processor's thunk: calls function with the four words as its arguments (the unused ones
// are there for nothing) and gives back what it returned.
extern "C" std::uintptr_t orb_checked_call(CallRecord* record, const void* function,
                                           const std::uintptr_t* words);

template <typename T> std::uintptr_t CallWord(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<std::uintptr_t>(value);
    else
        return static_cast<std::uintptr_t>(value);
}

// Calls a function of the plug-in's through the thunk; every argument of this interface is
// a word, and so is every result.
template <typename Result, typename... Parameters, typename... Arguments>
Result CallChecked(CallRecord& record, Result(HOST_CALL* function)(Parameters...),
                   Arguments... arguments) {
    static_assert(sizeof...(Parameters) <= 4 && sizeof...(Parameters) == sizeof...(Arguments));
    const std::uintptr_t words[4] = {CallWord(static_cast<Parameters>(arguments))...};
    const std::uintptr_t result =
        orb_checked_call(&record, reinterpret_cast<const void*>(function), words);
    if constexpr (std::is_pointer_v<Result>)
        return reinterpret_cast<Result>(result);
    else if constexpr (!std::is_void_v<Result>)
        return static_cast<Result>(result);
}

// The innermost call running through the thunk, or null.
const CallRecord* InnermostCheckedCall();
// After a fault jumped out of the outermost of the calls running, which never came back
// through the thunk: the chain of calls, the host's modes and direction flag as before that
// call, and the x87 stack emptied.
void ResetCheckedCalls(const CallRecord& outermost);

// The modes the thread runs in now, and setting them.
FloatModes CurrentFloatModes();
void SetFloatModes(FloatModes modes);
// The modes that the host's services run in: the host's own, as they are now.
void NoteHostModes();
// Whether the plug-in was found to keep modes of its own. Only then do the host's services
// look at the modes they are called in: a look costs more than many a service.
void NotePluginModes(bool own);

// The host's own modes while one of its services runs, once the plug-in was found to keep
// its own: the plug-in's are put back as the service returns.
class InHostModes {
  public:
    InHostModes();
    ~InHostModes();
    InHostModes(const InHostModes&) = delete;
    InHostModes& operator=(const InHostModes&) = delete;

  private:
    FloatModes plugin_;
    bool switched_ = false;
};

} // namespace host
