// Loading a plug-in module and finding its exports: the host's only platform code.
#pragma once

#include <string>

namespace host {

class Module {
  public:
    // Loads the module at path; on failure the module is empty and error() says why.
    explicit Module(const std::string& path);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    bool IsLoaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // The address of an exported function, or null.
    void* FindExport(const char* name) const;

    // Unloads now; the destructor does the same.
    void Unload();

  private:
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace host
