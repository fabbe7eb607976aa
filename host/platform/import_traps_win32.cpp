// The plug-in's imports on Windows, made the crash guard's: its import address table entries
// of the functions that end the process or the host's thread point at traps that end the
// call running as a crash does, so that no plug-in ends a run as if it had gone well; its
// SetUnhandledExceptionFilter at one that keeps the filter from taking the host's place; its
// GetProcAddress at one that hands out the same traps for those names. The system tells of
// the module once it is mapped with its imports bound and before its entry function runs, so
// that the traps are in place for DllMain too. What no import shows (a function found by its
// ordinal or through another module, a system call of its own) ends the process unseen;
// where that happens inside a call, the system's word that the module goes as the process
// ends is the backstop: the last words are said and the status is the fault's.
#include "host/crash_guard.h"

#include "host/platform/crash_guard_state.h"
#include "host/platform/crash_guard_win32.h"

#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>

namespace host {

namespace {

// The modules a function of this name may come from, by the start of the module's name.
enum class Family { None, Kernel, Runtime, Native };

Family FamilyOf(const char* module) {
    std::string name(module);
    for (char& letter : name)
        letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const auto starts = [&name](const char* start) { return name.rfind(start, 0) == 0; };
    if (name == "kernel32.dll" || name == "kernelbase.dll" || starts("api-ms-win-core-"))
        return Family::Kernel;
    if (starts("msvcr") || starts("ucrtbase") || starts("api-ms-win-crt-"))
        return Family::Runtime;
    if (name == "ntdll.dll")
        return Family::Native;
    return Family::None;
}

bool IsThisProcess(HANDLE process) {
    return process == GetCurrentProcess() || GetProcessId(process) == GetCurrentProcessId();
}

bool IsHostThread(HANDLE thread) {
    return Guard().installed && GetThreadId(thread) == CallingThreadId();
}

template <typename Fn> Fn NativeFunction(const char* name) {
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

void WINAPI TrapExitProcess(UINT code) {
    ForbidCall("called ExitProcess(%lu)", static_cast<long>(code), __builtin_return_address(0));
}

BOOL WINAPI TrapTerminateProcess(HANDLE process, UINT code) {
    if (!IsThisProcess(process))
        return TerminateProcess(process, code);
    ForbidCall("called TerminateProcess(%lu) on its own process", static_cast<long>(code),
               __builtin_return_address(0));
}

void WINAPI TrapExitThread(DWORD code) {
    if (!OnCallingThread())
        ExitThread(code);
    ForbidCall("called ExitThread(%lu) on the host's thread", static_cast<long>(code),
               __builtin_return_address(0));
}

void WINAPI TrapFreeLibraryAndExitThread(HMODULE module, DWORD code) {
    if (!OnCallingThread())
        FreeLibraryAndExitThread(module, code);
    ForbidCall("called FreeLibraryAndExitThread(%lu) on the host's thread", static_cast<long>(code),
               __builtin_return_address(0));
}

BOOL WINAPI TrapTerminateThread(HANDLE thread, DWORD code) {
    if (!IsHostThread(thread))
        return TerminateThread(thread, code);
    ForbidCall("called TerminateThread(%lu) on the host's thread", static_cast<long>(code),
               __builtin_return_address(0));
}

void WINAPI TrapRtlExitUserProcess(NTSTATUS status) {
    ForbidCall("called RtlExitUserProcess(0x%lx)", status, __builtin_return_address(0));
}

// Without a process, the system's own way to end every other thread of this one.
NTSTATUS WINAPI TrapNtTerminateProcess(HANDLE process, NTSTATUS status) {
    using TerminateFn = NTSTATUS(WINAPI*)(HANDLE, NTSTATUS);
    if (process != nullptr && !IsThisProcess(process))
        return NativeFunction<TerminateFn>("NtTerminateProcess")(process, status);
    ForbidCall("called NtTerminateProcess(0x%lx) on its own process", status,
               __builtin_return_address(0));
}

void __cdecl TrapExit(int status) {
    ForbidCall("called exit(%ld)", status, __builtin_return_address(0));
}

void __cdecl TrapUnderscoreExit(int status) {
    ForbidCall("called _exit(%ld)", status, __builtin_return_address(0));
}

void __cdecl TrapCapitalExit(int status) {
    ForbidCall("called _Exit(%ld)", status, __builtin_return_address(0));
}

void __cdecl TrapQuickExit(int status) {
    ForbidCall("called quick_exit(%ld)", status, __builtin_return_address(0));
}

void __cdecl TrapAbort() {
    Forbid("called abort()", CallerAddress(__builtin_return_address(0)));
}

// The runtime's end after a runtime error.
void __cdecl TrapRuntimeErrorExit(int error) {
    ForbidCall("called _amsg_exit(%ld)", error, __builtin_return_address(0));
}

LPTOP_LEVEL_EXCEPTION_FILTER WINAPI
TrapSetUnhandledExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    return reinterpret_cast<LPTOP_LEVEL_EXCEPTION_FILTER>(
        SetPluginFilter(reinterpret_cast<void*>(filter)));
}

FARPROC WINAPI TrapGetProcAddress(HMODULE module, LPCSTR name);

struct Trap {
    Family family;
    const char* name;
    void* trap;
};

template <typename Fn> void* Of(Fn function) {
    return reinterpret_cast<void*>(function);
}

const Trap Traps[] = {
    {Family::Kernel, "ExitProcess", Of(&TrapExitProcess)},
    {Family::Kernel, "TerminateProcess", Of(&TrapTerminateProcess)},
    {Family::Kernel, "ExitThread", Of(&TrapExitThread)},
    {Family::Kernel, "FreeLibraryAndExitThread", Of(&TrapFreeLibraryAndExitThread)},
    {Family::Kernel, "TerminateThread", Of(&TrapTerminateThread)},
    {Family::Kernel, "SetUnhandledExceptionFilter", Of(&TrapSetUnhandledExceptionFilter)},
    {Family::Kernel, "GetProcAddress", Of(&TrapGetProcAddress)},
    {Family::Native, "RtlExitUserProcess", Of(&TrapRtlExitUserProcess)},
    {Family::Native, "NtTerminateProcess", Of(&TrapNtTerminateProcess)},
    {Family::Native, "ZwTerminateProcess", Of(&TrapNtTerminateProcess)},
    {Family::Runtime, "exit", Of(&TrapExit)},
    {Family::Runtime, "_exit", Of(&TrapUnderscoreExit)},
    {Family::Runtime, "_Exit", Of(&TrapCapitalExit)},
    {Family::Runtime, "quick_exit", Of(&TrapQuickExit)},
    {Family::Runtime, "abort", Of(&TrapAbort)},
    {Family::Runtime, "_amsg_exit", Of(&TrapRuntimeErrorExit)},
};

void* TrapFor(Family family, const char* name) {
    for (const Trap& trap : Traps)
        if (trap.family == family && std::strcmp(trap.name, name) == 0)
            return trap.trap;
    return nullptr;
}

Family FamilyOf(HMODULE module) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return Family::None;
    const char* name = path;
    for (const char* letter = path; *letter != '\0'; ++letter)
        if (*letter == '\\' || *letter == '/')
            name = letter + 1;
    return FamilyOf(name);
}

FARPROC WINAPI TrapGetProcAddress(HMODULE module, LPCSTR name) {
    const FARPROC found = GetProcAddress(module, name);
    // By ordinal, a name is not known: the function itself is handed out.
    if (found == nullptr || IS_INTRESOURCE(name))
        return found;
    if (void* trap = TrapFor(FamilyOf(module), name))
        return reinterpret_cast<FARPROC>(trap);
    return found;
}

void SetEntry(IMAGE_THUNK_DATA* entry, void* trap) {
    DWORD before = 0;
    if (!VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &before))
        return;
    entry->u1.Function = static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(trap));
    VirtualProtect(entry, sizeof *entry, before, &before);
}

// The module that LoadingModule names, and the base of the last one whose imports were
// made the traps.
const wchar_t* loadingName = nullptr;
bool loadingMapped = false;
std::uintptr_t trappedBase = 0;

// What the system tells of a module loaded or unloaded.
struct ModuleNotice {
    ULONG flags;
    const UNICODE_STRING* fullName;
    const UNICODE_STRING* baseName;
    void* base;
    ULONG size;
};
constexpr ULONG NoticeLoaded = 1;
constexpr ULONG NoticeUnloaded = 2;

bool SameName(const UNICODE_STRING& name, const wchar_t* wanted) {
    const std::size_t length = name.Length / sizeof(wchar_t);
    if (std::wcslen(wanted) != length)
        return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::towlower(name.Buffer[i]) != std::towlower(wanted[i]))
            return false;
    return true;
}

void CALLBACK Noticed(ULONG reason, const ModuleNotice* notice, void*) {
    if (reason == NoticeLoaded && loadingName != nullptr && notice->baseName != nullptr &&
        SameName(*notice->baseName, loadingName)) {
        loadingMapped = true;
        TrapImports(notice->base);
        return;
    }
    // The process ends while a call runs, by a way that no trap saw: the last chance to say
    // so, and to end with the fault's status rather than the plug-in's.
    using ShutdownFn = BOOLEAN(WINAPI*)();
    static const ShutdownFn shuttingDown = NativeFunction<ShutdownFn>("RtlDllShutdownInProgress");
    if (reason == NoticeUnloaded && Guard().Running() && shuttingDown != nullptr &&
        shuttingDown()) {
        SayLastWords(Guard().FaultHere(FaultKind::Forbidden, "ended the process", ""));
        std::fflush(stderr);
        EndProcess(Guard().abandonedStatus);
    }
}

// Asks the system for its notices once, the first time a plug-in is loaded.
void Listen() {
    static bool listening = false;
    if (listening)
        return;
    listening = true;
    using NoticeFn = void(CALLBACK*)(ULONG, const ModuleNotice*, void*);
    using RegisterFn = NTSTATUS(WINAPI*)(ULONG, NoticeFn, void*, void**);
    const RegisterFn registerNotice = NativeFunction<RegisterFn>("LdrRegisterDllNotification");
    void* cookie = nullptr;
    if (registerNotice != nullptr)
        registerNotice(0, &Noticed, nullptr, &cookie);
}

} // namespace

LoadingModule::LoadingModule(const std::string& path) {
    if (!Guard().installed)
        return;
    Listen();
    static std::wstring name;
    const int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    name.assign(length > 0 ? static_cast<std::size_t>(length) : 1, L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, name.data(), length);
    name.resize(std::wcslen(name.c_str()));
    const std::size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        name.erase(0, slash + 1);
    loadingName = name.c_str();
    loadingMapped = false;
}

LoadingModule::~LoadingModule() {
    loadingName = nullptr;
}

bool LoadingModule::mapped() const {
    return loadingMapped;
}

void TrapImports(ModuleHandle module) {
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    if (base == trappedBase)
        return;
    trappedBase = base;
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0)
        return;
    for (auto* imported =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         imported->Name != 0; ++imported) {
        const Family family = FamilyOf(reinterpret_cast<const char*>(base + imported->Name));
        if (family == Family::None)
            continue;
        // The names stay in the lookup table; the address table holds the bound addresses.
        const DWORD names =
            imported->OriginalFirstThunk != 0 ? imported->OriginalFirstThunk : imported->FirstThunk;
        const auto* name = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + names);
        auto* entry = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imported->FirstThunk);
        for (; name->u1.AddressOfData != 0; ++name, ++entry) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal))
                continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
            if (void* trap = TrapFor(family, reinterpret_cast<const char*>(byName->Name)))
                SetEntry(entry, trap);
        }
    }
}

} // namespace host
