// A loaded plug-in module, unloaded when it goes unless it is to stay; the system's part is
// the platform layer's.
#pragma once

#include "host/platform/platform.h"

namespace host {

class Module {
  public:
    explicit Module(ModuleHandle handle) : handle_(handle) {}
    ~Module() {
        if (handle_ != nullptr)
            UnloadModule(handle_);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The address of an exported function, or null.
    void* FindExport(const char* name) const { return host::FindExport(handle_, name); }
    // The module stays loaded when this goes: for one that crashed, whose unloading would
    // run its code again.
    void KeepLoaded() { handle_ = nullptr; }

  private:
    ModuleHandle handle_;
};

} // namespace host
