// The misbehaving functions on 32-bit x86, cdecl.
#include "tests/orbhost/misbehaving.h"

// One function in AT&T assembly. The label carries a leading underscore because 32-bit Windows
// puts one before cdecl names, so the plain names declared below link to it. The body is pasted
// between string literals, which is why it needs its own line ends between instructions.
#define FUNCTION(name, body) ".globl _" name "\n_" name ":\n" body "\n"

// MXCSR with flush to zero and rounding toward zero, in a word of the stack's own (below the
// stack pointer is no red zone here).
#define FLUSH                                                                                      \
    "subl $4, %esp\n stmxcsr (%esp)\n orl $0xe000, (%esp)\n ldmxcsr (%esp)\n addl $4, %esp\n"
// The x87 control word with the bits given set, and those given cleared.
#define X87_CONTROL(set, cleared)                                                                  \
    "subl $4, %esp\n fnstcw (%esp)\n orw $" set ", (%esp)\n andw $~" cleared                       \
    ", (%esp)\n fldcw (%esp)\n addl $4, %esp\n"

// clang-format off
asm(".text\n"
    FUNCTION("orb_test_keeps_all", "notl %eax\n movl $2, %ecx\n movl $3, %edx\n ret")
    FUNCTION("orb_test_ebx", "notl %ebx\n ret")
    FUNCTION("orb_test_esi", "notl %esi\n ret")
    FUNCTION("orb_test_edi", "notl %edi\n ret")
    FUNCTION("orb_test_ebp", "notl %ebp\n ret")
    FUNCTION("orb_test_ebx_edi", "notl %ebx\n notl %edi\n ret")
    FUNCTION("orb_test_ebx_esi_ebp", "notl %ebx\n notl %esi\n incl %ebp\n ret")
    FUNCTION("orb_test_pops", "ret $4")
    FUNCTION("orb_test_pushes", "popl %eax\n subl $16, %esp\n jmp *%eax")
    FUNCTION("orb_test_direction", "std\n ret")
    FUNCTION("orb_test_everything", "std\n notl %ebx\n ret $4")
    FUNCTION("orb_test_flush", FLUSH "ret")
    FUNCTION("orb_test_denormals",
             "subl $4, %esp\n stmxcsr (%esp)\n orl $0x40, (%esp)\n ldmxcsr (%esp)\n addl $4, "
             "%esp\n ret")
    FUNCTION("orb_test_single", X87_CONTROL("0", "0x300") "ret")
    FUNCTION("orb_test_round_up", X87_CONTROL("0x800", "0x400") "ret")
    FUNCTION("orb_test_x87_two", "fld1\n fldz\n ret")
    FUNCTION("orb_test_x87_full", "fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n fld1\n ret")
    // The callers back keep the stack aligned for the call.
    FUNCTION("orb_test_flags", "pushfl\n popl %eax\n ret")
    FUNCTION("orb_test_calls_back", "pushl %ebp\n movl %esp, %ebp\n subl $8, %esp\n andl $-16, "
                                    "%esp\n movl 12(%ebp), %eax\n movl %eax, (%esp)\n call "
                                    "*8(%ebp)\n movl %ebp, %esp\n popl %ebp\n ret")
    FUNCTION("orb_test_flushes_then_calls_back", FLUSH "jmp _orb_test_calls_back")
    FUNCTION("orb_test_spoils_then_calls_back", FLUSH "fld1\n std\n jmp _orb_test_calls_back"));
// clang-format on

extern "C" {
// Writes only EAX, ECX and EDX, which cdecl lets a function change, so the call has nothing to
// report.
void orb_test_keeps_all();
// NOT flips every bit, so the register differs whatever the caller had in it.
void orb_test_ebx();
void orb_test_esi();
void orb_test_edi();
void orb_test_ebp();
void orb_test_ebx_edi();
// INC changes EBP for any value too. Three names also bring in the comma of the expected list.
void orb_test_ebx_esi_ebp();
// The return takes 4 bytes off beyond the return address, as a stdcall function with one argument
// would; under cdecl the caller does that.
void orb_test_pops();
// The return address goes to EAX before ESP drops by 16, and the jump stands in for RET, which
// would look for the address at the lowered ESP.
void orb_test_pushes();
// The convention wants the flag clear at return; while it is set, string instructions run
// downwards through memory.
void orb_test_direction();
// The words come in the order register, stack, flag, although the flag is set first here.
void orb_test_everything();
// 0x1f80 | 0xe000 = 0xff80: bit 15 is flush to zero, bits 13 and 14 together round toward zero.
void orb_test_flush();
void orb_test_denormals();
// Clearing bits 8 and 9 turns 0x037f into 0x007f, whose precision field of 0 means 24 bits.
void orb_test_single();
void orb_test_round_up();
void orb_test_x87_two();
// Eight pushes bring the top-of-stack field round to where it began, so only the tag word tells
// this full stack from an empty one.
void orb_test_x87_full();
}

namespace misbehaving {

// The Windows build's host runs with the x87 in 64-bit precision, as its C run-time sets it.
const Case Cases[] = {
    {"keeps all", &orb_test_keeps_all, ""},
    {"ebx", &orb_test_ebx, "it returned with EBX changed"},
    {"esi", &orb_test_esi, "it returned with ESI changed"},
    {"edi", &orb_test_edi, "it returned with EDI changed"},
    {"ebp", &orb_test_ebp, "it returned with EBP changed"},
    {"ebx edi", &orb_test_ebx_edi, "it returned with EBX and EDI changed"},
    {"ebx esi ebp", &orb_test_ebx_esi_ebp, "it returned with EBX, ESI and EBP changed"},
    {"pops", &orb_test_pops, "it returned with ESP 4 bytes higher"},
    {"pushes", &orb_test_pushes, "it returned with ESP 16 bytes lower"},
    {"direction", &orb_test_direction, "it returned with the direction flag set"},
    {"everything", &orb_test_everything,
     "it returned with EBX changed, ESP 4 bytes higher and the direction flag set"},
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
// The header declares the array without a size, so its users need this count; taken from the
// table, it follows added rows.
const int CaseCount = sizeof Cases / sizeof *Cases;

} // namespace misbehaving
