// The live window's system functions, found in their libraries when the first window opens.
#include "orbhost/live/window_system_win32.h"

#include "host/platform/platform.h"

#include <string>

namespace orbhost {

namespace {

// Looks functions up in one library and keeps only the first fault in missing_, so that a caller
// can make all its lookups and test once at the end. The library is not released with the Finder,
// because the pointers found must stay callable after it.
class Finder {
  public:
    // The library, loaded by its name from the system's folder only.
    explicit Finder(const wchar_t* library, const char* name)
        : module_(LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)), name_(name) {
        if (module_ == nullptr)
            missing_ = std::string("the system library ") + name +
                       " cannot be loaded: " + host::SystemErrorText(GetLastError());
    }

    // Function is the pointer type of the member passed in, so functionName must name that same
    // function. It is the exported name, with the W that the headers' macros add.
    template <typename Function> void Find(Function& function, const char* functionName) {
        function = nullptr;
        if (module_ != nullptr)
            function = reinterpret_cast<Function>(
                reinterpret_cast<void*>(GetProcAddress(module_, functionName)));
        // After a failed load missing_ already holds the reason, which is kept rather than
        // replaced by a complaint about a function.
        if (function == nullptr && missing_.empty())
            missing_ = std::string("the system library ") + name_ + " has no " + functionName;
    }

    // Empty while every function was found.
    const std::string& missing() const { return missing_; }

  private:
    HMODULE module_;
    // Not copied: the text must outlive the Finder, as the literals passed by Load do.
    const char* name_;
    std::string missing_;
};

host::Result<WindowSystem> Load() {
    // Starts with every pointer null. A member added to WindowSystem needs its own Find here, or
    // it stays null with no error.
    WindowSystem system{};
    Finder user(L"user32.dll", "user32.dll");
    user.Find(system.AdjustWindowRectEx, "AdjustWindowRectEx");
    user.Find(system.CreateWindowExW, "CreateWindowExW");
    user.Find(system.DefWindowProcW, "DefWindowProcW");
    user.Find(system.DestroyWindow, "DestroyWindow");
    user.Find(system.DispatchMessageW, "DispatchMessageW");
    user.Find(system.GetClientRect, "GetClientRect");
    user.Find(system.GetDC, "GetDC");
    user.Find(system.GetSystemMetrics, "GetSystemMetrics");
    // A 32-bit program's pointer-sized window values are the plain ones, as its headers say.
    user.Find(system.GetWindowLongPtrW, "GetWindowLongW");
    user.Find(system.IsWindow, "IsWindow");
    user.Find(system.IsWindowVisible, "IsWindowVisible");
    user.Find(system.LoadCursorW, "LoadCursorW");
    user.Find(system.MsgWaitForMultipleObjects, "MsgWaitForMultipleObjects");
    user.Find(system.PeekMessageW, "PeekMessageW");
    user.Find(system.RegisterClassExW, "RegisterClassExW");
    user.Find(system.SetForegroundWindow, "SetForegroundWindow");
    user.Find(system.SetProcessDPIAware, "SetProcessDPIAware");
    // As with GetWindowLongPtrW: a 32-bit user32.dll exports no SetWindowLongPtrW, and asking for
    // it would fail the whole load.
    user.Find(system.SetWindowLongPtrW, "SetWindowLongW");
    user.Find(system.SetWindowPos, "SetWindowPos");
    user.Find(system.SetWindowTextW, "SetWindowTextW");
    user.Find(system.ShowWindow, "ShowWindow");
    user.Find(system.TranslateMessage, "TranslateMessage");
    user.Find(system.UnregisterClassW, "UnregisterClassW");
    user.Find(system.ValidateRect, "ValidateRect");
    Finder drawing(L"gdi32.dll", "gdi32.dll");
    drawing.Find(system.GdiFlush, "GdiFlush");
    drawing.Find(system.SetDIBitsToDevice, "SetDIBitsToDevice");
    Finder media(L"winmm.dll", "winmm.dll");
    media.Find(system.timeBeginPeriod, "timeBeginPeriod");
    media.Find(system.timeEndPeriod, "timeEndPeriod");
    // One missing function refuses the whole table; where several libraries have faults, the first
    // in this order is reported.
    for (const Finder* finder : {&user, &drawing, &media})
        if (!finder->missing().empty())
            return host::Failure{"live mode needs the system's windowing: " + finder->missing()};
    return system;
}

} // namespace

host::Result<const WindowSystem*> LoadWindowSystem() {
    // Load runs once, even if several threads call. A failure is kept too: later calls return the
    // same error without trying again.
    static const host::Result<WindowSystem> loaded = Load();
    if (!loaded)
        return host::Failure{loaded.error()};
    return &*loaded;
}

} // namespace orbhost
