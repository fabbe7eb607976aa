/*
 * Loads a shared library with LoadLibraryA or dlopen, chosen at compile time, and finds its
 * exports by name. A failed load leaves the handle null and the reason in error_. Lookups then
 * return null and unloading does nothing.
 */
#include "host/module_loader.h"

#include "host/system_error_text.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace host {

#if defined(_WIN32)

Module::Module(const std::string& path) {
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (handle_ == nullptr) {
        // Taken first, because building the message could change the thread's last error.
        const DWORD code = GetLastError();
        error_ = "cannot load plug-in " + path + ": " + WindowsErrorText(code) +
                 " (Windows error " + std::to_string(code) + ")";
    }
}

void* Module::FindExport(const char* name) const {
    if (handle_ == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void Module::Unload() {
    if (handle_ != nullptr)
        FreeLibrary(static_cast<HMODULE>(handle_));
    // Cleared so that the destructor does not release it again after an earlier Unload.
    handle_ = nullptr;
}

#else

Module::Module(const std::string& path) {
    // Local binding keeps two loads of different plug-ins apart.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        // The loader's reason starts with the path again.
        const char* given = dlerror();
        std::string reason = given != nullptr ? given : "unknown error";
        // With path "a.so", the reason "a.so: not found" loses 6 characters and becomes "not
        // found".
        if (reason.starts_with(path + ": "))
            reason.erase(0, path.size() + 2);
        error_ = "cannot load plug-in " + path + ": " + reason;
    }
}

void* Module::FindExport(const char* name) const {
    if (handle_ == nullptr)
        return nullptr;
    return dlsym(handle_, name);
}

void Module::Unload() {
    if (handle_ != nullptr)
        dlclose(handle_);
    handle_ = nullptr;
}

#endif

Module::~Module() {
    Unload();
}

} // namespace host
