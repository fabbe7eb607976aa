// The emulated host: loads a plug-in, runs its start-up, owns the service table, the
// windows with their data cells, the screen, the aircraft and the fonts' records, and
// delivers keys, mouse events and frames to the plug-in's hooks.
#pragma once

#include "host/call_log.h"
#include "host/checked_call.h"
#include "host/crash_guard.h"
#include "host/frame_pages.h"
#include "host/module_loader.h"
#include "host/plugin_abi.h"
#include "host/read_only_record.h"
#include "host/result.h"

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// What the aircraft getters hand out.
struct AircraftState {
    double attitude[3] = {0.0, 0.0, 0.0};    // pitch, yaw, roll; radians
    double orientation[3] = {0.0, 0.0, 0.0}; // the second above zero: inverted
    float airspeed = 0.0f;
    float heightAboveGround = 0.0f;
    float heading = 0.0f;
    float verticalSpeed = 0.0f;
};

struct Window {
    WindowHandle handle;
    std::uint32_t kindTag;
    std::uint32_t typeTag;
    std::int32_t x, y, width, height;
    std::uint32_t flags;
    std::array<CellWord, CellWords> cell{};
    CellWord* cellSlot = nullptr; // what the plug-in stored through CreateDataHook
};

// What a warning of the host's is about: the floating-point modes or the x87 stack a call
// left, or the crash filter that the plug-in set in the host's place.
enum class PluginWarning { MachineState, CrashFilter };

// The host's service table, on pages of its own: DLLInitPrivate is handed it to read.
class ServiceTable : public ReadOnlyRecord<std::array<Service, ServiceCount>> {
  public:
    ServiceTable();
    const Service* data() const { return (*this)->data(); }
    Service operator[](std::size_t slot) const { return (**this)[slot]; }
};

struct WindowType {
    std::uint32_t pluginHandle;
    std::uint32_t kindTag;
    std::uint32_t typeTag;
};

// Marks a font record as loaded by this host, behind the file name.
struct HostFontTag {
    static constexpr std::size_t Offset = 48;
    static constexpr std::uint32_t Magic = 0x544E4F46; // "FONT"
};

// The file name at the start of a font record, read no further than the host's tag; the view
// lies in the record.
std::string FontFileName(const unsigned char* record);
std::string_view FontFileNameView(const unsigned char* record);

class Host {
  public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host whose services the table calls; there is one at a time.
    static Host& Active();

    // Loads the module and resolves the five exports. With a plug-in loaded already, the
    // new one is loaded and its exports found first, and only then is the old one shut down
    // and the host made as it was before any load, so that a module that fails to load
    // leaves the old one as it was.
    Result<> Load(const std::string& path);

    // DLLGetSDKVersion, DLLInitPrivate, DLLInit, in that order.
    void Start();
    // Closes every window that is still open, then DLLKill and unloading. A plug-in that
    // faulted is neither called nor unloaded: its windows are dropped.
    void Shutdown();

    // Every call into the plug-in runs under the crash guard. Once one has crashed or been
    // stopped, nothing more of the plug-in is called until another is loaded.
    bool faulted() const { return fault_.has_value(); }
    const std::optional<PluginFault>& fault() const { return fault_; }
    // A fault found outside the guard, in what a call that returned left behind: from now on
    // the plug-in counts as faulted as after a crash. The first fault found is the one kept.
    void FaultFound(PluginFault fault);

    // Events, as the host delivers them.
    void PressKey(std::int32_t key);
    std::int32_t MouseEvent(WindowHandle window, std::uint32_t detail, std::uint32_t x,
                            std::uint32_t y);
    std::int32_t SpareWindow(WindowHandle window);
    void RunStartHook();
    void Draw(WindowHandle window, Frame* frame);
    // After a DrawHook into frame: a write into its pad is a fault found.
    void CheckFrame(const FramePages& frame);
    void CreateData(std::uint32_t kindTag, std::uint32_t typeTag, CellWord** cellSlot);
    void DestroyData(CellWord* cell);

    // The exports, called directly.
    std::int32_t GetSDKVersion();
    std::int32_t InitPrivate(const Service* services, std::int32_t number);
    std::int32_t GetReferenceNumber();
    std::int32_t Init();
    void Kill();

    // Host state that services read and tests set.
    std::int32_t screenWidth = 1024;
    std::int32_t screenHeight = 768;
    std::int32_t ready = 1;
    AircraftState aircraft;
    std::int32_t referenceNumber = 7;
    std::uint32_t pluginHandle = 0x504C4731;

    // Runs inside OpenWindow, after the window and its data cell exist and before the
    // handle is returned: a real host may already draw the window then.
    std::function<void(Window&)> onWindowOpened;

    // Hooks for a host program: text drawing, frame hand-back and font loading.
    std::function<void(Frame*, unsigned char* record, std::int32_t x, std::int32_t y,
                       std::uint32_t colour, const char* text)>
        onDrawText;
    std::function<void(Frame*, std::uint32_t keyColour)> onPresentFrame;
    std::function<void(unsigned char* record)> onLoadFont;
    std::function<void(unsigned char* record)> onUnloadFont;
    // What the host noticed of the plug-in that lets the run go on, in a line of its own, and
    // of what it is: a validator holds the machine state to the convention, where a run goes on.
    std::function<void(PluginWarning kind, const std::string& text)> onWarning;

    // What the start-up learned and the records the plug-in filled.
    std::int32_t sdkVersion = 0;
    std::int32_t initPrivateResult = 0;
    std::int32_t initResult = 0;
    // The service table handed to DLLInitPrivate, read-only but while Write runs.
    ServiceTable services;
    std::array<HookSlot, HookTableEntries> hooks{};
    std::array<unsigned char, InfoBlockSize> info{};

    static constexpr unsigned char InfoFill = 0xA5;
    static HookSlot HookMarker();

    CallLog log;

    const std::list<Window>& windows() const { return windows_; }
    Window* FindWindow(WindowHandle handle);
    const std::vector<WindowType>& windowTypes() const { return windowTypes_; }

    // Services' work, called through the table.
    CellWord* AcquireDataCell(std::int32_t reference);
    std::int32_t RegisterWindowType(std::uint32_t plugin, std::uint32_t kindTag,
                                    std::uint32_t typeTag);
    WindowHandle OpenWindow(std::uint32_t typeTag, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height, std::uint32_t flags);
    std::int32_t CloseWindow(WindowHandle handle);

    // Whether the plug-in's hook table entry was written.
    bool HasHook(HookEntry entry) const;

  private:
    struct Exports {
        GetSDKVersionFn getSDKVersion = nullptr;
        InitPrivateFn initPrivate = nullptr;
        GetReferenceNumberFn getReferenceNumber = nullptr;
        InitFn init = nullptr;
        KillFn kill = nullptr;
    };

    template <typename Fn> Fn HookAt(HookEntry entry) const;
    // Runs a call into the plug-in under the guard; call(record) makes it through the checked
    // call. After a fault, the host's state that the jump out of the call skipped is set right.
    template <typename Fn> void Call(const char* name, Fn&& call);
    // What the checked call found of a call that returned: a broken calling convention is a
    // fault, changed floating-point modes and values left on the x87 stack a warning.
    void Judge(const char* name, const CallRecord& record);
    // Says a warning of a kind once for each plug-in loaded.
    void Warn(unsigned kind, const std::string& text);
    // What the guard found once the call named name ended: a warning to hand on, a fault of
    // a thread of the plug-in's to keep.
    void CheckAfterCall(const char* name);
    static Result<Exports> ResolveExports(const Module& module);
    // Everything a plug-in set or was given, as before the first load.
    void Forget();

    std::unique_ptr<Module> module_;
    bool started_ = false;
    Exports exports_;
    std::optional<PluginFault> fault_;
    // The floating-point modes the plug-in left, once they were not the host's: it is handed
    // them back on every call, as a host that did not look would.
    std::optional<FloatModes> pluginModes_;
    unsigned warned_ = 0; // the kinds of warnings said

    std::list<Window> windows_;
    std::vector<WindowType> windowTypes_;
    Window* windowBeingOpened_ = nullptr;
    std::list<std::array<CellWord, CellWords>> looseCells_; // cells acquired outside OpenWindow
    WindowHandle nextHandle_ = 0x100;
};

// Fills a service table: the host's services in their slots, and in every other slot a
// function that records that it was called.
void FillServiceTable(std::array<Service, ServiceCount>& table);

} // namespace host
