#include "host/module_loader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace host {

#if defined(_WIN32)

Module::Module(const std::string& path) {
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (handle_ == nullptr)
        error_ = "cannot load plug-in " + path + " (Windows error " +
                 std::to_string(GetLastError()) + ")";
}

void* Module::FindExport(const char* name) const {
    if (handle_ == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void Module::Unload() {
    if (handle_ != nullptr)
        FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
}

#else

Module::Module(const std::string& path) {
    // Local binding keeps two loads of different plug-ins apart.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        error_ = "cannot load plug-in " + path + ": " + (reason ? reason : "unknown error");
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
