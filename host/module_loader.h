// A loaded plug-in module, unloaded when it goes; the system's part is the platform layer's.
#pragma once

#include "host/platform/platform.h"

namespace host {

class Module {
  public:
    explicit Module(ModuleHandle handle) : handle_(handle) {}
    ~Module() { UnloadModule(handle_); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // The address of an exported function, or null.
    void* FindExport(const char* name) const { return host::FindExport(handle_, name); }

  private:
    ModuleHandle handle_;
};

} // namespace host
