// The live window on Windows, with the platform's own windowing: a top-level window whose
// client area shows the host's screen through a 32-bit device-independent bitmap.
#include "host/platform/platform.h"
#include "host/platform/wide_text_win32.h"
#include "orbhost/live/live_window.h"
#include "orbhost/live/window_system_win32.h"

#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <array>

namespace orbhost {

namespace {

constexpr const wchar_t* ClassName = L"orbhost live window";
constexpr DWORD Style = WS_OVERLAPPEDWINDOW;
constexpr LPARAM RepeatBit = 1 << 30; // in a key message: the key was down already

// Loaded before the first window is made.
const WindowSystem* windowing = nullptr;

std::string LastErrorText(const char* what) {
    return std::string(what) + ": " + host::SystemErrorText(GetLastError());
}

// The outer size of a window whose client area is width by height.
SIZE OuterSize(std::int32_t width, std::int32_t height) {
    RECT rect{0, 0, width, height};
    windowing->AdjustWindowRectEx(&rect, Style, FALSE, 0);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

class Win32Window final : public LiveWindow {
  public:
    Win32Window() { windowing->timeBeginPeriod(1); }
    ~Win32Window() override;

    host::Result<> Open(const std::string& title, std::int32_t width, std::int32_t height);

    std::vector<WindowInput> TakeInput() override;
    bool Held(std::int32_t key) const override {
        return key >= 0 && key < static_cast<std::int32_t>(held_.size()) && held_[key];
    }
    ClientArea Client() const override;
    void WaitUntil(std::chrono::steady_clock::time_point moment) override;
    bool QuitAsked() const override;
    void Show(const Image& screen) override;
    void SetTitle(const std::string& utf8) override;
    void SetClientSize(std::int32_t width, std::int32_t height) override;

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    void Pump();

    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    std::array<bool, 256> held_{};
    std::vector<WindowInput> input_;
};

Win32Window::~Win32Window() {
    if (window_ != nullptr)
        windowing->DestroyWindow(window_);
    windowing->UnregisterClassW(ClassName, GetModuleHandleW(nullptr));
    windowing->timeEndPeriod(1);
}

host::Result<> Win32Window::Open(const std::string& title, std::int32_t width,
                                 std::int32_t height) {
    // One screen pixel to one window pixel, also where the desktop is scaled.
    windowing->SetProcessDPIAware();
    if (windowing->GetSystemMetrics(SM_CMONITORS) < 1)
        return host::Failure{"live mode needs a display, and there is none"};
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.style = CS_OWNDC;
    type.lpfnWndProc = Procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = windowing->LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    type.lpszClassName = ClassName;
    if (windowing->RegisterClassExW(&type) == 0)
        return host::Failure{LastErrorText("cannot register the live window's class")};
    const SIZE outer = OuterSize(width, height);
    window_ = windowing->CreateWindowExW(0, ClassName, host::Wide(title).c_str(), Style,
                                         CW_USEDEFAULT, CW_USEDEFAULT, outer.cx, outer.cy, nullptr,
                                         nullptr, type.hInstance, this);
    if (window_ == nullptr)
        return host::Failure{
            LastErrorText("live mode needs a display, and no window can be opened there")};
    dc_ = windowing->GetDC(window_);
    windowing->ShowWindow(window_, SW_SHOWNORMAL);
    windowing->SetForegroundWindow(window_);
    Pump();
    // Without a display the window is made but never shown.
    if (!windowing->IsWindowVisible(window_))
        return host::Failure{"live mode needs a display, and the window cannot be shown"};
    // What the creation reported is the size the screen already has.
    input_.clear();
    return host::Done{};
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(l);
        windowing->SetWindowLongPtrW(window, GWLP_USERDATA,
                                     reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self =
        reinterpret_cast<Win32Window*>(windowing->GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ != window)
        return windowing->DefWindowProcW(window, message, w, l);
    return self->Handle(message, w, l);
}

LRESULT Win32Window::Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (w < held_.size()) {
            held_[w] = true;
            if ((l & RepeatBit) == 0)
                input_.push_back(
                    WindowInput{.kind = InputKind::Key, .key = static_cast<std::int32_t>(w)});
        }
        // Alt and F10 would otherwise open the system menu and stall the frames.
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (w < held_.size())
            held_[w] = false;
        return 0;
    case WM_KILLFOCUS:
        held_.fill(false);
        return 0;
    case WM_LBUTTONDOWN:
        input_.push_back(
            WindowInput{.kind = InputKind::Click, .click = {GET_X_LPARAM(l), GET_Y_LPARAM(l)}});
        return 0;
    case WM_SIZE:
        if (w != SIZE_MINIMIZED && LOWORD(l) > 0 && HIWORD(l) > 0)
            input_.push_back(
                WindowInput{.kind = InputKind::Resize, .size = {LOWORD(l), HIWORD(l)}});
        return 0;
    case WM_CLOSE:
        input_.push_back(WindowInput{InputKind::Close});
        return 0;
    case WM_ERASEBKGND:
        // The next frame covers the whole client area.
        return 1;
    case WM_PAINT:
        windowing->ValidateRect(window_, nullptr);
        return 0;
    default:
        return windowing->DefWindowProcW(window_, message, w, l);
    }
}

void Win32Window::Pump() {
    MSG message;
    while (windowing->PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        windowing->TranslateMessage(&message);
        windowing->DispatchMessageW(&message);
    }
}

ClientArea Win32Window::Client() const {
    RECT rect{};
    windowing->GetClientRect(window_, &rect);
    return ClientArea{rect.right - rect.left, rect.bottom - rect.top};
}

bool Win32Window::QuitAsked() const {
    return std::any_of(input_.begin(), input_.end(), [](const WindowInput& input) {
        return input.kind == InputKind::Close ||
               (input.kind == InputKind::Key && input.key == keys::Escape);
    });
}

std::vector<WindowInput> Win32Window::TakeInput() {
    Pump();
    // A window that is gone (its display lost) ends the flight as closing it does.
    if (!windowing->IsWindow(window_))
        input_.push_back(WindowInput{InputKind::Close});
    std::vector<WindowInput> taken;
    taken.swap(input_);
    return taken;
}

// The loop took the messages just before, and takes them again just after: the messages
// are answered here only when one comes in the wait. Each look at the queue is a request
// to the Wine server and a yield, and a wait rounded down would end a fraction of a
// millisecond early and look again and again until the moment came; rounded up, a frame
// has one wait, at most a millisecond late.
void Win32Window::WaitUntil(std::chrono::steady_clock::time_point moment) {
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(moment - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        if (windowing->MsgWaitForMultipleObjects(
                0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT) == WAIT_TIMEOUT)
            continue;
        Pump();
        if (QuitAsked())
            return;
    }
}

void Win32Window::Show(const Image& screen) {
    BITMAPINFO bitmap{};
    bitmap.bmiHeader.biSize = sizeof bitmap.bmiHeader;
    bitmap.bmiHeader.biWidth = screen.width;
    bitmap.bmiHeader.biHeight = -screen.height; // rows from the top down, as the screen's
    bitmap.bmiHeader.biPlanes = 1;
    bitmap.bmiHeader.biBitCount = 32;
    bitmap.bmiHeader.biCompression = BI_RGB;
    windowing->SetDIBitsToDevice(
        dc_, 0, 0, static_cast<DWORD>(screen.width), static_cast<DWORD>(screen.height), 0, 0, 0,
        static_cast<UINT>(screen.height), screen.pixels.data(), &bitmap, DIB_RGB_COLORS);
    windowing->GdiFlush();
}

void Win32Window::SetTitle(const std::string& utf8) {
    windowing->SetWindowTextW(window_, host::Wide(utf8).c_str());
}

void Win32Window::SetClientSize(std::int32_t width, std::int32_t height) {
    const SIZE outer = OuterSize(width, height);
    windowing->SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

host::Result<std::unique_ptr<LiveWindow>> OpenLiveWindow(const std::string& title,
                                                         std::int32_t width, std::int32_t height) {
    const host::Result<const WindowSystem*> system = LoadWindowSystem();
    if (!system)
        return host::Failure{system.error()};
    windowing = *system;
    auto window = std::make_unique<Win32Window>();
    if (host::Result<> opened = window->Open(title, width, height); !opened)
        return host::Failure{opened.error()};
    return std::unique_ptr<LiveWindow>(std::move(window));
}

} // namespace orbhost
