// The host's platform functions, one file per platform behind them (chosen by the build):
// everything the host and orbhost ask of the system that differs between Windows and POSIX.
#pragma once

#include "host/result.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

// A loaded module: the handle the system gave it.
using ModuleHandle = void*;

// Loads the module at path; the failure reads "cannot load plug-in PATH: reason".
Result<ModuleHandle> LoadModule(const std::string& path);
// The address of an exported function, or null.
void* FindExport(ModuleHandle module, const char* name);
void UnloadModule(ModuleHandle module);

// Opens a file by its whole path, which on Windows fopen would take in the narrow code
// page; mode as fopen takes it. Null when the file cannot be opened, with errno set.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// Points the descriptor of standard output at file's; the descriptor it had before, to
// hand to RestoreStdout, or -1 when nothing was redirected.
int RedirectStdout(std::FILE* file);
void RestoreStdout(int saved);
// The file that takes output and keeps none of it.
const char* NullDevice();
int ProcessId();

// The system's words for an error code, without the line break and full stop at their
// end; "system error CODE" where the system has none (on POSIX, for every code).
std::string SystemErrorText(std::uint32_t code);

// The folder of the running executable; empty if unknown.
std::filesystem::path ProgramFolder();
// The file name of the plug-in module on this platform.
const char* PluginFileName();
// The words of the command line after the program's name.
std::vector<std::string> CommandLine(int argc, char** argv);
// Whether standard error goes to a terminal.
bool StderrIsTerminal();

// From now on the first Ctrl-C (SIGINT, or the Windows console's Ctrl-C and Ctrl-Break)
// is caught, and a second ends the program as it would have.
void CatchInterrupt();
// Whether Ctrl-C came since CatchInterrupt.
bool Interrupted();

// A lock file that one process at a time holds; the system lets it go when the process
// ends, however it ends.
struct FileLock {
    std::intptr_t handle; // a file descriptor, or a Windows handle
};
// Takes the lock at path, making the file: no lock when another process holds it, and a
// failure (the system's reason) when the file cannot be made.
Result<std::optional<FileLock>> TakeFileLock(const std::filesystem::path& path);
// Lets the lock go and removes its file.
void ReleaseFileLock(FileLock lock, const std::filesystem::path& path);

} // namespace host
