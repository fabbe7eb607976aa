// The plug-in's imports on POSIX systems, made the crash guard's: the entries of its global
// offset table for the functions that end the process or the host's thread point at traps
// that end the call running as a crash does. The table is bound as the module is loaded and
// its constructors run before the host sees it: what they do is not trapped. Nor is a
// function found with dlsym, or called through another library (abort() is caught as its
// signal all the same).
#include "host/crash_guard.h"

#include "host/platform/crash_guard_state.h"

#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace host {

namespace {

[[noreturn]] void TrapExit(int status) {
    ForbidCall("called exit(%ld)", status, __builtin_return_address(0));
}

[[noreturn]] void TrapUnderscoreExit(int status) {
    ForbidCall("called _exit(%ld)", status, __builtin_return_address(0));
}

[[noreturn]] void TrapCapitalExit(int status) {
    ForbidCall("called _Exit(%ld)", status, __builtin_return_address(0));
}

[[noreturn]] void TrapQuickExit(int status) {
    ForbidCall("called quick_exit(%ld)", status, __builtin_return_address(0));
}

[[noreturn]] void TrapAbort() {
    Forbid("called abort()", CallerAddress(__builtin_return_address(0)));
}

[[noreturn]] void TrapThreadExit(void* value) {
    if (!OnCallingThread())
        pthread_exit(value);
    Forbid("called pthread_exit() on the host's thread",
           CallerAddress(__builtin_return_address(0)));
}

struct Trap {
    const char* name;
    void* trap;
};

template <typename Fn> void* Of(Fn function) {
    return reinterpret_cast<void*>(function);
}

const Trap Traps[] = {
    {"exit", Of(&TrapExit)},         {"_exit", Of(&TrapUnderscoreExit)},
    {"_Exit", Of(&TrapCapitalExit)}, {"quick_exit", Of(&TrapQuickExit)},
    {"abort", Of(&TrapAbort)},       {"pthread_exit", Of(&TrapThreadExit)},
};

void* TrapFor(const char* name) {
    for (const Trap& trap : Traps)
        if (std::strcmp(trap.name, name) == 0)
            return trap.trap;
    return nullptr;
}

using Symbol = ElfW(Sym);
using Relocation = ElfW(Rela);

// What of the module's dynamic section the relocations need.
struct Dynamic {
    std::uintptr_t base = 0;
    const Symbol* symbols = nullptr;
    const char* names = nullptr;
    const Relocation* relocations[2] = {};
    std::size_t sizes[2] = {};
    // The part made read-only once it was relocated, where there is one.
    std::uintptr_t readOnlyStart = 0, readOnlyEnd = 0;
};

// Where the loader left an entry's address as the file has it, the module's base is added.
std::uintptr_t At(const Dynamic& dynamic, ElfW(Addr) address) {
    return address < dynamic.base ? dynamic.base + address : address;
}

int FindReadOnly(dl_phdr_info* info, std::size_t, void* data) {
    Dynamic& dynamic = *static_cast<Dynamic*>(data);
    if (info->dlpi_addr != dynamic.base)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_GNU_RELRO)
            continue;
        dynamic.readOnlyStart = info->dlpi_addr + segment.p_vaddr;
        dynamic.readOnlyEnd = dynamic.readOnlyStart + segment.p_memsz;
    }
    return 1;
}

void SetEntry(const Dynamic& dynamic, std::uintptr_t entry, void* trap) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    void* const start = reinterpret_cast<void*>(entry & ~(page - 1));
    if (mprotect(start, page, PROT_READ | PROT_WRITE) != 0)
        return;
    std::memcpy(reinterpret_cast<void*>(entry), &trap, sizeof trap);
    if (entry >= dynamic.readOnlyStart && entry < dynamic.readOnlyEnd)
        mprotect(start, page, PROT_READ);
}

} // namespace

// The module is loaded, and its constructors have run, before the host can see it.
LoadingModule::LoadingModule(const std::string&) {}

LoadingModule::~LoadingModule() = default;

bool LoadingModule::mapped() const {
    return false;
}

void TrapImports(ModuleHandle module) {
    link_map* map = nullptr;
    if (dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return;
    Dynamic dynamic;
    dynamic.base = map->l_addr;
    for (const ElfW(Dyn)* entry = map->l_ld; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
        case DT_SYMTAB:
            dynamic.symbols = reinterpret_cast<const Symbol*>(At(dynamic, entry->d_un.d_ptr));
            break;
        case DT_STRTAB:
            dynamic.names = reinterpret_cast<const char*>(At(dynamic, entry->d_un.d_ptr));
            break;
        case DT_JMPREL:
            dynamic.relocations[0] =
                reinterpret_cast<const Relocation*>(At(dynamic, entry->d_un.d_ptr));
            break;
        case DT_PLTRELSZ:
            dynamic.sizes[0] = entry->d_un.d_val;
            break;
        case DT_RELA:
            dynamic.relocations[1] =
                reinterpret_cast<const Relocation*>(At(dynamic, entry->d_un.d_ptr));
            break;
        case DT_RELASZ:
            dynamic.sizes[1] = entry->d_un.d_val;
            break;
        default:
            break;
        }
    }
    if (dynamic.symbols == nullptr || dynamic.names == nullptr)
        return;
    dl_iterate_phdr(&FindReadOnly, &dynamic);
    for (int table = 0; table < 2; ++table) {
        const Relocation* relocation = dynamic.relocations[table];
        if (relocation == nullptr)
            continue;
        for (std::size_t i = 0; i < dynamic.sizes[table] / sizeof *relocation; ++i) {
            const Relocation& one = relocation[i];
            const auto type = ELF64_R_TYPE(one.r_info);
            if (type != R_X86_64_JUMP_SLOT && type != R_X86_64_GLOB_DAT)
                continue;
            const Symbol& symbol = dynamic.symbols[ELF64_R_SYM(one.r_info)];
            if (void* trap = TrapFor(dynamic.names + symbol.st_name))
                SetEntry(dynamic, dynamic.base + one.r_offset, trap);
        }
    }
}

} // namespace host
