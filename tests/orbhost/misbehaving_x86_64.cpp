// The misbehaving functions on x86-64, System V.
#include "tests/orbhost/misbehaving.h"

// One function in AT&T assembly, its label spelled as in C, with no underscore. The .type and
// .size lines are for ELF: they mark the symbol as a function and give its length, ".-name" being
// the distance from the label to the end of the body.
#define FUNCTION(name, body)                                                                       \
    ".globl " name "\n.type " name ", @function\n" name ":\n" body "\n.size " name ", .-" name "\n"

// MXCSR with flush to zero and rounding toward zero, through the red zone.
#define FLUSH "stmxcsr -8(%rsp)\n orl $0xe000, -8(%rsp)\n ldmxcsr -8(%rsp)\n"
// The x87 control word with the bits given set, and those given cleared.
#define X87_CONTROL(set, cleared)                                                                  \
    "fnstcw -8(%rsp)\n orw $" set ", -8(%rsp)\n andw $~" cleared ", -8(%rsp)\n fldcw -8(%rsp)\n"

// clang-format off
asm(".text\n"
    FUNCTION("orb_test_keeps_all", "notq %rax\n movq $2, %rcx\n movq $3, %rdx\n movq $4, "
                                   "%rsi\n movq $5, %rdi\n movq $6, %r8\n movq $7, %r11\n ret")
    FUNCTION("orb_test_rbx", "notq %rbx\n ret")
    FUNCTION("orb_test_rbp", "notq %rbp\n ret")
    FUNCTION("orb_test_r12", "notq %r12\n ret")
    FUNCTION("orb_test_r13", "notq %r13\n ret")
    FUNCTION("orb_test_r14", "notq %r14\n ret")
    FUNCTION("orb_test_r15", "notq %r15\n ret")
    FUNCTION("orb_test_rbx_r14", "notq %rbx\n notq %r14\n ret")
    FUNCTION("orb_test_r12_r13_r15", "notq %r12\n notq %r13\n incq %r15\n ret")
    FUNCTION("orb_test_pops", "ret $8")
    FUNCTION("orb_test_pushes", "popq %rax\n subq $16, %rsp\n jmp *%rax")
    FUNCTION("orb_test_direction", "std\n ret")
    FUNCTION("orb_test_everything", "std\n notq %rbx\n ret $8")
    FUNCTION("orb_test_flush", FLUSH "ret")
    FUNCTION("orb_test_denormals",
             "stmxcsr -8(%rsp)\n orl $0x40, -8(%rsp)\n ldmxcsr -8(%rsp)\n ret")
    FUNCTION("orb_test_single", X87_CONTROL("0", "0x300") "ret")
    FUNCTION("orb_test_round_up", X87_CONTROL("0x800", "0x400") "ret")
    FUNCTION("orb_test_x87_two", "fld1\n fldz\n ret")
    FUNCTION("orb_test_x87_full", "fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n ret")
    // The callers back keep the stack aligned for the call and every register they keep.
    FUNCTION("orb_test_flags", "pushfq\n popq %rax\n ret")
    FUNCTION("orb_test_calls_back", "subq $8, %rsp\n movq %rdi, %rax\n movq %rsi, %rdi\n "
                                    "call *%rax\n addq $8, %rsp\n ret")
    FUNCTION("orb_test_flushes_then_calls_back", FLUSH "jmp orb_test_calls_back")
    FUNCTION("orb_test_spoils_then_calls_back", FLUSH "fld1\n std\n jmp orb_test_calls_back"));
// clang-format on

extern "C" {
// Each register written here is one that System V leaves to the caller to save, so the expected
// text is empty.
void orb_test_keeps_all();
// Flipping all the bits makes a change certain, even if the register held 0.
void orb_test_rbx();
void orb_test_rbp();
// R12 to R15 each have a function of their own, so a report that mixed up two of them would name
// the wrong register and fail its row.
void orb_test_r12();
void orb_test_r13();
void orb_test_r14();
void orb_test_r15();
void orb_test_rbx_r14();
// R15 is changed by adding one instead of flipping its bits, so a difference of a single bit must
// be noticed as well when the old value is even.
void orb_test_r12_r13_r15();
// RET $8 drops the return address and one more 8-byte slot, which leaves RSP 8 bytes above where a
// plain RET would.
void orb_test_pops();
// RAX holds the return address while RSP moves down by 16; the jump then returns without reading
// the stack.
void orb_test_pushes();
void orb_test_direction();
// Three breaches at once: all must be reported, in one sentence.
void orb_test_everything();
// The word at -8(%rsp) is used without moving RSP, so MXCSR is the only thing changed: 0x1f80 |
// 0xe000 = 0xff80.
void orb_test_flush();
// Bit 6 alone is added: 0x1f80 | 0x40 = 0x1fc0.
void orb_test_denormals();
void orb_test_single();
// Rounding is bits 10 and 11 of the control word. Setting 0x800 and clearing 0x400 gives the
// pattern for up whatever was there: 0x037f becomes 0x0b7f.
void orb_test_round_up();
// The 1 and the 0 get different tags, valid and zero, and both must count as values left.
void orb_test_x87_two();
void orb_test_x87_full();
}

namespace misbehaving {

// The texts hold the state before the call as well, so they match only when the caller starts with
// MXCSR at 0x1f80 and the x87 control word at 0x037f.
const Case Cases[] = {
    {"keeps all", &orb_test_keeps_all, ""},
    {"rbx", &orb_test_rbx, "it returned with RBX changed"},
    {"rbp", &orb_test_rbp, "it returned with RBP changed"},
    {"r12", &orb_test_r12, "it returned with R12 changed"},
    {"r13", &orb_test_r13, "it returned with R13 changed"},
    {"r14", &orb_test_r14, "it returned with R14 changed"},
    {"r15", &orb_test_r15, "it returned with R15 changed"},
    {"rbx r14", &orb_test_rbx_r14, "it returned with RBX and R14 changed"},
    {"r12 r13 r15", &orb_test_r12_r13_r15, "it returned with R12, R13 and R15 changed"},
    {"pops", &orb_test_pops, "it returned with RSP 8 bytes higher"},
    {"pushes", &orb_test_pushes, "it returned with RSP 16 bytes lower"},
    {"direction", &orb_test_direction, "it returned with the direction flag set"},
    {"everything", &orb_test_everything,
     "it returned with RBX changed, RSP 8 bytes higher and the direction flag set"},
    {"flush", &orb_test_flush,
     "changed MXCSR from 0x1f80 to 0xff80 (flush to zero on, rounding toward zero)"},
    {"denormals", &orb_test_denormals,
     "changed MXCSR from 0x1f80 to 0x1fc0 (denormals as zero on)"},
    {"single", &orb_test_single,
     "changed the x87 control word from 0x037f to 0x007f (precision 24 bits)"},
    {"round up", &orb_test_round_up,
     "changed the x87 control word from 0x037f to 0x0b7f (rounding up)"},
    {"x87 two", &orb_test_x87_two, "left 2 values on the x87 stack"},
    {"x87 full", &orb_test_x87_full, "left 8 values on the x87 stack"},
};
// Counted from the rows above, since the header gives the array no size; the 32-bit table has a
// different number of rows.
const int CaseCount = sizeof Cases / sizeof *Cases;

} // namespace misbehaving
