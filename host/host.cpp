/*
 * Loads a plug-in, calls its exports and hooks under the crash guard, and does the work of the
 * window services that it calls back. Load comes first, then Start, in which DLLInit is handed the
 * hook table; events look their hook up with HookAt and go through Call, which looks for faults
 * before and after. Once fault_ is set, Call makes no more calls until the next successful Load
 * clears it through Forget. Services can run inside a plug-in's call, so OpenWindow may enter the
 * plug-in a second time, and windowBeingOpened_ tells AcquireDataCell whose cell to hand out.
 */
#include "host/host.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {

Host* activeHost = nullptr;
int liveHosts = 0;

} // namespace

Host::Host() {
    activeHost = this;
    NoteHostModes();
    ++liveHosts;
    services.Write(FillServiceTable);
    hooks.fill(HookMarker());
    info.fill(InfoFill);
}

Host::~Host() {
    Shutdown();
    --liveHosts;
    if (activeHost == this)
        activeHost = nullptr;
}

// Needs a living host: the pointer is null before the first is made and is dereferenced unchecked.
Host& Host::Active() {
    return *activeHost;
}

// A value no plug-in function has: the hook table starts filled with it.
HookSlot Host::HookMarker() {
    return reinterpret_cast<HookSlot>(static_cast<std::uintptr_t>(0x4D4B4D4B));
}

Result<> Host::Load(const std::string& path) {
    // A second load of the same module would share its globals with the first host's.
    if (liveHosts > 1)
        return Failure{"another host is alive; one host at a time can load a plug-in"};
    // loading has to live across LoadModule, and mapped() is asked before it goes out of scope:
    // that tells a module whose entry function failed from one that was not mapped at all.
    const auto load = [&path]() -> Result<ModuleHandle> {
        const LoadingModule loading(path);
        Result<ModuleHandle> loaded = LoadModule(path);
        if (!loaded && loading.mapped())
            return Failure{loaded.error() +
                           "; the module's entry function (DllMain) crashed or refused as it was "
                           "loaded"};
        return loaded;
    };
    Result<ModuleHandle> loaded = load();
    if (!loaded)
        return Failure{loaded.error()};
    // Held in a local until its exports are found, so that an early return leaves module_ and
    // exports_ as they were.
    auto module = std::make_unique<Module>(*loaded);
    Result<Exports> exports = ResolveExports(*module);
    if (!exports)
        return Failure{exports.error()};
    // The old plug-in is shut down while exports_ still holds its functions, since Shutdown calls
    // DLLKill through them. Forget comes after, because closing the windows still uses the old
    // hooks and because a fault met on the way must not carry over to the new plug-in.
    if (module_) {
        Shutdown();
        Forget();
    }
    module_ = std::move(module);
    exports_ = *exports;
    GuardModule(*loaded);
    return Done{};
}

Result<Host::Exports> Host::ResolveExports(const Module& module) {
    const char* missing = nullptr;
    const auto find = [&module, &missing](const char* name) {
        void* address = module.FindExport(name);
        // Only the first name is kept, in the order of the lookups below: without DLLInitPrivate
        // and DLLKill, the failure names DLLInitPrivate.
        if (address == nullptr && missing == nullptr)
            missing = name;
        return address;
    };
    Exports exports;
    exports.getSDKVersion = reinterpret_cast<GetSDKVersionFn>(find("DLLGetSDKVersion"));
    exports.initPrivate = reinterpret_cast<InitPrivateFn>(find("DLLInitPrivate"));
    exports.getReferenceNumber =
        reinterpret_cast<GetReferenceNumberFn>(find("DLLGetReferenceNumber"));
    exports.init = reinterpret_cast<InitFn>(find("DLLInit"));
    exports.kill = reinterpret_cast<KillFn>(find("DLLKill"));
    if (missing != nullptr)
        return Failure{std::string("the plug-in does not export ") + missing};
    return exports;
}

// Clears what belongs to one plug-in; the screen size, the aircraft, the reference number and the
// callbacks stay as the host program set them. Clearing fault_ is what lets Call work again, and
// clearing warned_ lets each kind of warning be said anew.
void Host::Forget() {
    services.Write(FillServiceTable);
    hooks.fill(HookMarker());
    info.fill(InfoFill);
    sdkVersion = initPrivateResult = initResult = 0;
    fault_.reset();
    pluginModes_.reset();
    NotePluginModes(false);
    warned_ = 0;
    log.Clear();
    windowTypes_.clear();
    looseCells_.clear();
    nextHandle_ = 0x100;
}

void Host::Start() {
    sdkVersion = GetSDKVersion();
    initPrivateResult = InitPrivate(services.data(), referenceNumber);
    initResult = Init();
    // Set even when one of the calls faulted or returned zero, so that Shutdown still goes through
    // its closing steps.
    started_ = true;
}

// Without a module there is nothing to do, so the destructor may call this after an explicit
// Shutdown.
void Host::Shutdown() {
    if (!module_)
        return;
    if (started_) {
        // The fault is looked at before each window, as DestroyDataHook may crash on any of them.
        // Kill then does nothing, because Call refuses it.
        while (!windows_.empty() && !faulted())
            CloseWindow(windows_.front().handle);
        Kill();
        started_ = false;
    }
    // Asked only now, since closing the windows or DLLKill may itself have brought the fault.
    if (faulted()) {
        // Its code may be what is broken, and its data cells what it broke: the windows are
        // dropped without a word to it, and the module stays loaded, never to be called.
        windows_.clear();
        module_->KeepLoaded();
    }
    module_.reset();
}

// Every export and hook goes through here. When the call is refused, the lambda does not run, and
// the callers return the zero that they set their result to beforehand.
template <typename Fn> void Host::Call(const char* name, Fn&& call) {
    if (faulted())
        return;
    // What a thread of the plug-in's did since the last call comes before this one.
    if (std::optional<PluginFault> found = FoundElsewhere()) {
        FaultFound(std::move(*found));
        return;
    }
    CallRecord record;
    // Modes that Judge kept from an earlier call are handed back on entry; until there are some,
    // the record goes in as it was constructed.
    if (pluginModes_) {
        record.enter = *pluginModes_;
        record.enterOwn = 1;
    }
    if (Guarded(name, [&] { call(record); })) {
        Judge(name, record);
    } else {
        ResetCheckedCalls(record);
        fault_ = LastFault();
        // The jump out of the call skipped the rest of the host's services it was in.
        windowBeingOpened_ = nullptr;
        log.Clear();
    }
    // Runs after a crash as well; FaultFound then keeps the crash rather than what is found here.
    CheckAfterCall(name);
}

void Host::CheckAfterCall(const char* name) {
    if (std::optional<std::string> warning = GuardWarning(name); warning && onWarning)
        onWarning(PluginWarning::CrashFilter, *warning);
    if (std::optional<PluginFault> found = FoundElsewhere())
        FaultFound(std::move(*found));
}

// Judge runs before CheckAfterCall, so when one call both breaks the convention and shows a fault
// elsewhere, the broken convention is the one reported.
void Host::FaultFound(PluginFault fault) {
    if (!fault_)
        fault_ = std::move(fault);
}

namespace {

// One bit each, so that warned_ can hold several kinds.
enum WarningKind : unsigned { WarnedMxcsr = 1, WarnedX87Control = 2, WarnedX87Stack = 4 };

// " in DrawHook at frame 12", as a fault names its call.
std::string CallText(const char* name) {
    const std::int64_t frame = GuardFrame();
    // A negative frame number means that there is none to name, and the text ends after the call's
    // name.
    return std::string(" in ") + name + (frame >= 0 ? " at frame " + std::to_string(frame) : "");
}

constexpr const char* ModesKept =
    "; the host keeps its own modes and gives the plug-in its own on each call";

} // namespace

void Host::Judge(const char* name, const CallRecord& record) {
    const CallFindings findings = Examine(record);
    if (findings.Broken())
        FaultFound(PluginFault{FaultKind::BrokeConvention, name, GuardFrame(), "",
                               BrokenText(findings), ""});
    // The modes are kept even if the call also broke the convention. Either change stores both
    // modes together, as the next Call hands them over as one value.
    if (findings.MxcsrChanged() || findings.X87ControlChanged()) {
        pluginModes_ = findings.left;
        NotePluginModes(true);
    }
    if (findings.MxcsrChanged())
        Warn(WarnedMxcsr, "the plug-in " + MxcsrText(findings) + CallText(name) + ModesKept);
    if (findings.X87ControlChanged())
        Warn(WarnedX87Control,
             "the plug-in " + X87ControlText(findings) + CallText(name) + ModesKept);
    if (findings.x87Left > 0)
        Warn(WarnedX87Stack, "the plug-in " + X87StackText(findings) + CallText(name) +
                                 "; the host empties it after each call");
}

void Host::Warn(unsigned kind, const std::string& text) {
    // With the MXCSR and x87 stack warnings said, warned_ is 1 | 4 = 5: another MXCSR change gives
    // 5 & 1 and is dropped, while a control word change gives 5 & 2 = 0 and is said.
    if ((warned_ & kind) != 0)
        return;
    // Marked before the callback is looked at, so a warning met while onWarning is empty is not
    // said later.
    warned_ |= kind;
    if (onWarning)
        onWarning(PluginWarning::MachineState, text);
}

std::int32_t Host::GetSDKVersion() {
    std::int32_t version = 0;
    Call("DLLGetSDKVersion",
         [&](CallRecord& record) { version = CallChecked(record, exports_.getSDKVersion); });
    return version;
}

std::int32_t Host::InitPrivate(const Service* table, std::int32_t number) {
    std::int32_t result = 0;
    Call("DLLInitPrivate", [&](CallRecord& record) {
        result = CallChecked(record, exports_.initPrivate, table, number);
    });
    return result;
}

std::int32_t Host::GetReferenceNumber() {
    std::int32_t number = 0;
    Call("DLLGetReferenceNumber",
         [&](CallRecord& record) { number = CallChecked(record, exports_.getReferenceNumber); });
    return number;
}

std::int32_t Host::Init() {
    std::int32_t result = 0;
    // hooks still holds the marker in each entry that the plug-in leaves alone, which is how
    // HasHook tells them apart afterwards.
    Call("DLLInit", [&](CallRecord& record) {
        result = CallChecked(record, exports_.init, hooks.data(), info.data(), pluginHandle);
    });
    return result;
}

void Host::Kill() {
    Call("DLLKill", [&](CallRecord& record) { CallChecked(record, exports_.kill); });
}

bool Host::HasHook(HookEntry entry) const {
    return hooks[entry] != HookMarker();
}

// Null means that no call is to be made: the entry was not written, or the plug-in has faulted. An
// entry that the plug-in set to null itself passes HasHook but comes out null here too, so the
// callers' one test covers all three.
template <typename Fn> Fn Host::HookAt(HookEntry entry) const {
    return HasHook(entry) && !faulted() ? reinterpret_cast<Fn>(hooks[entry]) : nullptr;
}

void Host::PressKey(std::int32_t key) {
    if (auto hook = HookAt<KeyHookFn>(EntryKeyHook))
        Call("KeyHook", [&](CallRecord& record) { CallChecked(record, hook, key); });
}

std::int32_t Host::MouseEvent(WindowHandle window, std::uint32_t detail, std::uint32_t x,
                              std::uint32_t y) {
    std::int32_t result = 0;
    if (auto hook = HookAt<MouseHookFn>(EntryMouseHook))
        Call("MouseHook",
             [&](CallRecord& record) { result = CallChecked(record, hook, window, detail, x, y); });
    return result;
}

std::int32_t Host::SpareWindow(WindowHandle window) {
    std::int32_t result = 0;
    if (auto hook = HookAt<SpareWindowHookFn>(EntrySpareWindowHook))
        Call("SpareWindowHook",
             [&](CallRecord& record) { result = CallChecked(record, hook, window); });
    return result;
}

void Host::RunStartHook() {
    if (auto hook = HookAt<StartHookFn>(EntryStartHook))
        Call("StartHook", [&](CallRecord& record) { CallChecked(record, hook); });
}

void Host::Draw(WindowHandle window, Frame* frame) {
    if (auto hook = HookAt<DrawHookFn>(EntryDrawHook))
        Call("DrawHook", [&](CallRecord& record) { CallChecked(record, hook, window, frame); });
}

void Host::CheckFrame(const FramePages& frame) {
    // An earlier fault would be kept anyway, so the pad need not be read.
    if (faulted())
        return;
    if (std::string written = frame.PadWritten(); !written.empty())
        FaultFound(PluginFault{FaultKind::Crashed, "DrawHook", GuardFrame(), "", written, ""});
}

void Host::CreateData(std::uint32_t kindTag, std::uint32_t typeTag, CellWord** cellSlot) {
    if (auto hook = HookAt<CreateDataHookFn>(EntryCreateDataHook))
        Call("CreateDataHook",
             [&](CallRecord& record) { CallChecked(record, hook, kindTag, typeTag, cellSlot); });
}

void Host::DestroyData(CellWord* cell) {
    if (auto hook = HookAt<DestroyDataHookFn>(EntryDestroyDataHook))
        Call("DestroyDataHook", [&](CallRecord& record) { CallChecked(record, hook, cell); });
}

Window* Host::FindWindow(WindowHandle handle) {
    // A linear search; the pointer returned stays good while other windows come and go, since a
    // list does not move its elements, but not past the closing of this one.
    auto found = std::find_if(windows_.begin(), windows_.end(),
                              [handle](const Window& window) { return window.handle == handle; });
    return found == windows_.end() ? nullptr : &*found;
}

CellWord* Host::AcquireDataCell(std::int32_t) {
    // While a window is being opened, each request gets that window's own cell. Otherwise a new
    // loose cell is made, in a list so that the addresses already handed out stay valid; loose
    // cells live until Forget.
    if (windowBeingOpened_ != nullptr)
        return windowBeingOpened_->cell.data();
    return looseCells_.emplace_back().data();
}

std::int32_t Host::RegisterWindowType(std::uint32_t plugin, std::uint32_t kindTag,
                                      std::uint32_t typeTag) {
    windowTypes_.push_back(WindowType{plugin, kindTag, typeTag});
    return 1;
}

WindowHandle Host::OpenWindow(std::uint32_t typeTag, std::int32_t x, std::int32_t y,
                              std::int32_t width, std::int32_t height, std::uint32_t flags) {
    auto type = std::find_if(windowTypes_.begin(), windowTypes_.end(),
                             [typeTag](const WindowType& t) { return t.typeTag == typeTag; });
    // A type that was not registered is no error: its window opens with kind 0 and is offered to
    // the plug-in all the same.
    const std::uint32_t kindTag = type == windowTypes_.end() ? 0 : type->kindTag;
    // The reference outlives later openings because windows_ is a list. Handles count up from
    // 0x100, so the first two windows get 0x100 and 0x101, and a closed window's number is not
    // given out again before Forget.
    Window& window = windows_.emplace_back(
        Window{nextHandle_++, kindTag, typeTag, x, y, width, height, flags, {}, nullptr});
    // Every new window is offered to the plug-in, which attaches data to its own type only.
    windowBeingOpened_ = &window;
    // cellSlot starts as null and stays so when there is no hook or the hook stores nothing;
    // CloseWindow then skips DestroyDataHook.
    CreateData(kindTag, typeTag, &window.cellSlot);
    windowBeingOpened_ = nullptr;
    if (onWindowOpened)
        onWindowOpened(window);
    return window.handle;
}

std::int32_t Host::CloseWindow(WindowHandle handle) {
    auto found = std::find_if(windows_.begin(), windows_.end(),
                              [handle](const Window& window) { return window.handle == handle; });
    // An unknown handle, or one already closed, returns 0 without a call into the plug-in.
    if (found == windows_.end())
        return 0;
    // The hook comes before the erase, because the cell it is handed may lie inside the window
    // itself. If the hook faults under the guard, the window is still removed.
    if (found->cellSlot != nullptr)
        DestroyData(found->cellSlot);
    windows_.erase(found);
    return 1;
}

} // namespace host
