// The system's windowing functions that the live window calls, from libraries that nothing
// else of the program needs: they are loaded when the first window opens, so that every other
// run starts without them. Linked in, they were loaded at each start, with the libraries they
// take in turn: under Wine, tens of milliseconds of a short batch run.
#pragma once

#include "host/result.h"

#include <windows.h>

#include <mmsystem.h>

namespace orbhost {

struct WindowSystem {
    // The windowing library's.
    decltype(&::AdjustWindowRectEx) AdjustWindowRectEx;
    decltype(&::CreateWindowExW) CreateWindowExW;
    decltype(&::DefWindowProcW) DefWindowProcW;
    decltype(&::DestroyWindow) DestroyWindow;
    decltype(&::DispatchMessageW) DispatchMessageW;
    decltype(&::GetClientRect) GetClientRect;
    decltype(&::GetDC) GetDC;
    decltype(&::GetSystemMetrics) GetSystemMetrics;
    decltype(&::GetWindowLongPtrW) GetWindowLongPtrW;
    decltype(&::IsWindow) IsWindow;
    decltype(&::IsWindowVisible) IsWindowVisible;
    decltype(&::LoadCursorW) LoadCursorW;
    decltype(&::MsgWaitForMultipleObjects) MsgWaitForMultipleObjects;
    decltype(&::PeekMessageW) PeekMessageW;
    decltype(&::RegisterClassExW) RegisterClassExW;
    decltype(&::SetForegroundWindow) SetForegroundWindow;
    decltype(&::SetProcessDPIAware) SetProcessDPIAware;
    decltype(&::SetWindowLongPtrW) SetWindowLongPtrW;
    decltype(&::SetWindowPos) SetWindowPos;
    decltype(&::SetWindowTextW) SetWindowTextW;
    decltype(&::ShowWindow) ShowWindow;
    decltype(&::TranslateMessage) TranslateMessage;
    decltype(&::UnregisterClassW) UnregisterClassW;
    decltype(&::ValidateRect) ValidateRect;
    // The drawing library's.
    decltype(&::GdiFlush) GdiFlush;
    decltype(&::SetDIBitsToDevice) SetDIBitsToDevice;
    // The multimedia library's, for the timer's resolution.
    decltype(&::timeBeginPeriod) timeBeginPeriod;
    decltype(&::timeEndPeriod) timeEndPeriod;
};

// The functions, their libraries loaded at the first call; why not, where a library or a
// function is missing. The libraries stay loaded for the rest of the process.
host::Result<const WindowSystem*> LoadWindowSystem();

} // namespace orbhost
