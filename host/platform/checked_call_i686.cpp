// The checked call on 32-bit x86, cdecl: the callee keeps ESP (the caller pops the arguments),
// EBX, ESI, EDI and EBP, and returns with the direction flag clear. After the call the thunk
// trusts no register but the result's: it finds its record through the innermost call's
// pointer, notes what came back, and puts its own stack and the host's registers and modes
// back before any of the host's code runs.
#include "host/checked_call.h"

#include <cstddef>

namespace host {

const int KeptRegisterCount = 5;
const char* const KeptRegisterNames[] = {"ESP", "EBX", "ESI", "EDI", "EBP"};

extern "C" {
CallRecord* orb_checked_innermost = nullptr;
}

// The record's fields as the thunk below addresses them.
#define RECORD_OUTER 0
#define RECORD_STACK 4
#define RECORD_ENTER 8
#define RECORD_ENTER_CONTROL 12
#define RECORD_ENTER_OWN 16
#define BEFORE 20
#define BEFORE_MXCSR 56
#define BEFORE_X87 60
#define AFTER 88
#define AFTER_FLAGS 120
#define AFTER_MXCSR 124
#define AFTER_X87 128
static_assert(offsetof(CallRecord, outer) == RECORD_OUTER);
static_assert(offsetof(CallRecord, thunkStack) == RECORD_STACK);
static_assert(offsetof(CallRecord, enter.mxcsr) == RECORD_ENTER);
static_assert(offsetof(CallRecord, enter.x87Control) == RECORD_ENTER_CONTROL);
static_assert(offsetof(CallRecord, enterOwn) == RECORD_ENTER_OWN);
static_assert(offsetof(CallRecord, before.registers) == BEFORE);
static_assert(offsetof(CallRecord, before.mxcsr) == BEFORE_MXCSR);
static_assert(offsetof(CallRecord, before.x87Environment) == BEFORE_X87);
static_assert(offsetof(CallRecord, after.registers) == AFTER);
static_assert(offsetof(CallRecord, after.flags) == AFTER_FLAGS);
static_assert(offsetof(CallRecord, after.mxcsr) == AFTER_MXCSR);
static_assert(offsetof(CallRecord, after.x87Environment) == AFTER_X87);

#define TEXT(x) #x
#define AT(offset) TEXT(offset) "(%ecx)"

// orb_checked_call(record, function, words): the words go on a 16-byte aligned stack, four of
// them whatever the function takes, so that ESP after a cdecl return is where it was at the
// call.
// clang-format off
asm(".text\n"
    ".globl _orb_checked_call\n"
    ".p2align 4\n"
    "_orb_checked_call:\n"
    " pushl %ebp\n"
    " movl %esp, %ebp\n"
    " pushl %ebx\n"
    " pushl %esi\n"
    " pushl %edi\n"
    " movl 8(%ebp), %ecx\n"
    " movl _orb_checked_innermost, %eax\n"
    " movl %eax, " AT(RECORD_OUTER) "\n"
    " movl %ecx, _orb_checked_innermost\n"
    " movl %esp, " AT(RECORD_STACK) "\n"
    " stmxcsr " AT(BEFORE_MXCSR) "\n"
    " fnstcw " AT(BEFORE_X87) "\n"
    " cmpl $0, " AT(RECORD_ENTER_OWN) "\n"
    " je 1f\n"
    " ldmxcsr " AT(RECORD_ENTER) "\n"
    " fldcw " AT(RECORD_ENTER_CONTROL) "\n"
    "1:\n"
    " movl 16(%ebp), %edx\n"
    " subl $16, %esp\n"
    " andl $-16, %esp\n"
    " movl 0(%edx), %eax\n"
    " movl %eax, 0(%esp)\n"
    " movl 4(%edx), %eax\n"
    " movl %eax, 4(%esp)\n"
    " movl 8(%edx), %eax\n"
    " movl %eax, 8(%esp)\n"
    " movl 12(%edx), %eax\n"
    " movl %eax, 12(%esp)\n"
    " movl 12(%ebp), %eax\n"
    " movl %esp, " AT(BEFORE) "\n"
    " movl %ebx, " AT(BEFORE + 4) "\n"
    " movl %esi, " AT(BEFORE + 8) "\n"
    " movl %edi, " AT(BEFORE + 12) "\n"
    " movl %ebp, " AT(BEFORE + 16) "\n"
    " call *%eax\n"
    // Back: EAX and EDX hold the result, nothing else is trusted.
    " movl _orb_checked_innermost, %ecx\n"
    " movl %esp, " AT(AFTER) "\n"
    " movl %ebx, " AT(AFTER + 4) "\n"
    " movl %esi, " AT(AFTER + 8) "\n"
    " movl %edi, " AT(AFTER + 12) "\n"
    " movl %ebp, " AT(AFTER + 16) "\n"
    " movl " AT(RECORD_STACK) ", %esp\n"
    " leal 12(%esp), %ebp\n"
    " pushfl\n"
    " popl " AT(AFTER_FLAGS) "\n"
    " cld\n"
    " stmxcsr " AT(AFTER_MXCSR) "\n"
    // The x87 stack is empty when ST(0) is, as it is unless values were left (or the stack
    // turned by hand); its whole tag word, which is slow to store, only when it is not.
    " fnstcw " AT(AFTER_X87) "\n"
    " fxam\n"
    " fnstsw " AT(AFTER_X87 + 4) "\n"
    " movw $0xffff, " AT(AFTER_X87 + 8) "\n"
    " movzwl " AT(AFTER_X87 + 4) ", %ebx\n"
    " andl $0x4500, %ebx\n"
    " cmpl $0x4100, %ebx\n"
    " je 2f\n"
    " fnstenv " AT(AFTER_X87) "\n"
    " fninit\n"
    "2:\n"
    " ldmxcsr " AT(BEFORE_MXCSR) "\n"
    " fldcw " AT(BEFORE_X87) "\n"
    " movl " AT(RECORD_OUTER) ", %ebx\n"
    " movl %ebx, _orb_checked_innermost\n"
    " popl %edi\n"
    " popl %esi\n"
    " popl %ebx\n"
    " popl %ebp\n"
    " ret\n");
// clang-format on

// The Windows build runs under no checker of memory that would need telling.
void NoteRegistersSet(const CallRecord&) {}

} // namespace host
