// The checked call on x86-64, System V: the callee keeps RSP, RBX, RBP and R12 to R15, and
// returns with the direction flag clear. After the call the thunk trusts no register but the
// result's: it finds its record through the innermost call's pointer, notes what came back,
// and puts its own stack and the host's registers and modes back before any of the host's
// code runs.
#include "host/checked_call.h"

#include <valgrind/memcheck.h>

#include <cstddef>

namespace host {

const int KeptRegisterCount = 7;
const char* const KeptRegisterNames[] = {"RSP", "RBX", "RBP", "R12", "R13", "R14", "R15"};

extern "C" {
__attribute__((visibility("hidden"))) CallRecord* orb_checked_innermost = nullptr;
}

// The record's fields as the thunk below addresses them.
#define RECORD_OUTER 0
#define RECORD_STACK 8
#define RECORD_ENTER 16
#define RECORD_ENTER_CONTROL 20
#define RECORD_ENTER_OWN 24
#define BEFORE 32
#define BEFORE_MXCSR 104
#define BEFORE_X87 108
#define AFTER 136
#define AFTER_FLAGS 200
#define AFTER_MXCSR 208
#define AFTER_X87 212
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
#define AT(offset, base) TEXT(offset) "(%" base ")"

// orb_checked_call(record, function, words): the four words go in the argument registers,
// whatever the function takes; the stack is 16-byte aligned at the call.
// clang-format off
asm(".text\n"
    ".globl orb_checked_call\n"
    ".type orb_checked_call, @function\n"
    ".p2align 4\n"
    "orb_checked_call:\n"
    " pushq %rbp\n"
    " movq %rsp, %rbp\n"
    " pushq %rbx\n"
    " pushq %r12\n"
    " pushq %r13\n"
    " pushq %r14\n"
    " pushq %r15\n"
    " movq orb_checked_innermost(%rip), %rax\n"
    " movq %rax, " AT(RECORD_OUTER, "rdi") "\n"
    " movq %rdi, orb_checked_innermost(%rip)\n"
    " movq %rsp, " AT(RECORD_STACK, "rdi") "\n"
    " stmxcsr " AT(BEFORE_MXCSR, "rdi") "\n"
    " fnstcw " AT(BEFORE_X87, "rdi") "\n"
    " cmpl $0, " AT(RECORD_ENTER_OWN, "rdi") "\n"
    " je 1f\n"
    " ldmxcsr " AT(RECORD_ENTER, "rdi") "\n"
    " fldcw " AT(RECORD_ENTER_CONTROL, "rdi") "\n"
    "1:\n"
    " subq $8, %rsp\n"
    " movq %rsp, " AT(BEFORE, "rdi") "\n"
    " movq %rbx, " AT(BEFORE + 8, "rdi") "\n"
    " movq %rbp, " AT(BEFORE + 16, "rdi") "\n"
    " movq %r12, " AT(BEFORE + 24, "rdi") "\n"
    " movq %r13, " AT(BEFORE + 32, "rdi") "\n"
    " movq %r14, " AT(BEFORE + 40, "rdi") "\n"
    " movq %r15, " AT(BEFORE + 48, "rdi") "\n"
    " movq %rsi, %rax\n"
    " movq %rdx, %r11\n"
    " movq 0(%r11), %rdi\n"
    " movq 8(%r11), %rsi\n"
    " movq 16(%r11), %rdx\n"
    " movq 24(%r11), %rcx\n"
    " call *%rax\n"
    // Back: RAX and RDX hold the result, nothing else is trusted.
    " movq orb_checked_innermost(%rip), %rcx\n"
    " movq %rsp, " AT(AFTER, "rcx") "\n"
    " movq %rbx, " AT(AFTER + 8, "rcx") "\n"
    " movq %rbp, " AT(AFTER + 16, "rcx") "\n"
    " movq %r12, " AT(AFTER + 24, "rcx") "\n"
    " movq %r13, " AT(AFTER + 32, "rcx") "\n"
    " movq %r14, " AT(AFTER + 40, "rcx") "\n"
    " movq %r15, " AT(AFTER + 48, "rcx") "\n"
    " movq " AT(RECORD_STACK, "rcx") ", %rsp\n"
    " leaq 40(%rsp), %rbp\n"
    " pushfq\n"
    " popq " AT(AFTER_FLAGS, "rcx") "\n"
    " cld\n"
    " stmxcsr " AT(AFTER_MXCSR, "rcx") "\n"
    // The x87 stack is empty when ST(0) is, as it is unless values were left (or the stack
    // turned by hand); its whole tag word, which is slow to store, only when it is not.
    " fnstcw " AT(AFTER_X87, "rcx") "\n"
    " fxam\n"
    " fnstsw " AT(AFTER_X87 + 4, "rcx") "\n"
    " movw $0xffff, " AT(AFTER_X87 + 8, "rcx") "\n"
    " movzwl " AT(AFTER_X87 + 4, "rcx") ", %r9d\n"
    " andl $0x4500, %r9d\n"
    " cmpl $0x4100, %r9d\n"
    " je 2f\n"
    " fnstenv " AT(AFTER_X87, "rcx") "\n"
    " fninit\n"
    "2:\n"
    " ldmxcsr " AT(BEFORE_MXCSR, "rcx") "\n"
    " fldcw " AT(BEFORE_X87, "rcx") "\n"
    " movq " AT(RECORD_OUTER, "rcx") ", %r8\n"
    " movq %r8, orb_checked_innermost(%rip)\n"
    " popq %r15\n"
    " popq %r14\n"
    " popq %r13\n"
    " popq %r12\n"
    " popq %rbx\n"
    " popq %rbp\n"
    " ret\n"
    ".size orb_checked_call, .-orb_checked_call\n");
// clang-format on

// The native build is the one that runs under valgrind; its request costs a few instructions
// where valgrind does not run.
void NoteRegistersSet(const CallRecord& record) {
    VALGRIND_MAKE_MEM_DEFINED(record.before.registers, sizeof record.before.registers);
    VALGRIND_MAKE_MEM_DEFINED(record.after.registers, sizeof record.after.registers);
}

} // namespace host
