// The host's service table: the seventeen services a plug-in of this kind uses, each doing
// the host's work and recording its call, and in every other slot a recorder.
#include "host/crash_guard.h"
#include "host/host.h"
#include "host/service_times.h"

#include <array>
#include <cstring>
#include <utility>

namespace host {

namespace {

// Turns calls made through the table into the host's own work. A service first opens an
// InHostService scope with its name and return address, then records its arguments, and then
// answers from or acts on Host::Active(), the state the services share. Word widens an argument to
// the 64-bit form that the log and the service times both take. FillServiceTable puts the
// functions into their slots, and ServiceTable turns an offset into the table back into words.
std::uint64_t Word(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}
std::uint64_t Word(std::uint32_t value) {
    return value;
}
// Goes through the unsigned type so that the sign is not extended: -1 becomes 0x00000000FFFFFFFF,
// not sixteen F digits.
std::uint64_t Word(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

// Records a call with its arguments; details adds what else the call carries. With
// recording off nothing is built, so a service allocates nothing. A trace's frame keeps the
// words in the service times' room as well.
template <typename Details, typename... Args>
void RecordWith(Details details, int slot, Args... args) {
    // The times and the log are switched separately, so this step must stay ahead of the early
    // return below.
    if (ServiceTimes& times = TheServiceTimes(); times.keeping()) {
        const std::array<std::uint64_t, sizeof...(Args)> words{Word(args)...};
        times.Keep(slot, words);
    }
    CallLog& log = Host::Active().log;
    if (!log.recording())
        return;
    ServiceCall& call = log.Add(slot);
    // One word at a time into the memory the entry kept: an assignment of the list would be
    // a copy through the address sanitizer's checked memmove, for five words.
    (call.args.push_back(Word(args)), ...);
    // Runs only while recording, so the copies of text and bytes that a details function makes
    // cost nothing otherwise.
    details(call);
}

// For services whose arguments say everything; a pointer is kept as its address, not what it
// points to.
template <typename... Args> void Record(int slot, Args... args) {
    RecordWith([](ServiceCall&) {}, slot, args...);
}

// The aircraft reference the host hands out for the user's aircraft.
constexpr std::uint32_t UserAircraftWord = 0x52455355; // "USER"

CellWord* HOST_CALL AcquireDataCell(std::int32_t reference) {
    // The return address is taken in the service itself, where it is the place of the call; in a
    // helper it would lead back to the service.
    const InHostService in("AcquireDataCell", __builtin_return_address(0));
    Record(SlotAcquireDataCell, reference);
    return Host::Active().AcquireDataCell(reference);
}

std::int32_t HOST_CALL RegisterWindowType(std::uint32_t plugin, std::uint32_t kindTag,
                                          std::uint32_t typeTag) {
    const InHostService in("RegisterWindowType", __builtin_return_address(0));
    Record(SlotRegisterWindowType, plugin, kindTag, typeTag);
    return Host::Active().RegisterWindowType(plugin, kindTag, typeTag);
}

// The hook is optional, and the call reports 1 with or without one.
std::int32_t HOST_CALL PresentFrame(Frame* frame, std::uint32_t keyColour) {
    const InHostService in("PresentFrame", __builtin_return_address(0));
    Record(SlotPresentFrame, frame, keyColour);
    Host& host = Host::Active();
    if (host.onPresentFrame)
        host.onPresentFrame(frame, keyColour);
    return 1;
}

std::int32_t HOST_CALL LoadFont(unsigned char* record) {
    const InHostService in("LoadFont", __builtin_return_address(0));
    // The record is copied before the tag below is written, so the log holds the bytes as the
    // plug-in passed them.
    RecordWith(
        [record](ServiceCall& call) {
            call.text = FontFileName(record);
            call.bytes.assign(record, record + FontRecordSize);
        },
        SlotLoadFont, record);
    Host& host = Host::Active();
    // The tag goes in before the hook runs, so the hook sees a tagged record.
    std::memcpy(record + HostFontTag::Offset, &HostFontTag::Magic, sizeof HostFontTag::Magic);
    if (host.onLoadFont)
        host.onLoadFont(record);
    return 1;
}

std::int32_t HOST_CALL DrawText(Frame* frame, unsigned char* record, std::int32_t x, std::int32_t y,
                                std::uint32_t colour, const char* text) {
    const InHostService in("DrawText", __builtin_return_address(0));
    // The text travels in the details because the words would keep only its address, and the
    // caller may reuse that memory.
    RecordWith([text](ServiceCall& call) { call.text = text; }, SlotDrawText, frame, record, x, y,
               colour);
    // Comes after RecordWith, whose Keep has already passed on the slot and words of this call.
    // The view of the font's name avoids an allocation.
    if (ServiceTimes& times = TheServiceTimes(); times.keeping())
        times.KeepText(FontFileNameView(record), text);
    Host& host = Host::Active();
    if (host.onDrawText)
        host.onDrawText(frame, record, x, y, colour, text);
    return 1;
}

// Hands out a fixed word. The getters below record the pointer they are given to it but do not
// read it, so they answer for the user's aircraft whatever it holds.
std::int32_t HOST_CALL GetUserAircraft(std::uint32_t* aircraft) {
    const InHostService in("GetUserAircraft", __builtin_return_address(0));
    Record(SlotGetUserAircraft, aircraft);
    aircraft[0] = UserAircraftWord;
    return 1;
}

// The getters of the user's aircraft: each writes one value of the scripted state.
template <int Slot, double (AircraftState::*Values)[3]>
std::int32_t HOST_CALL GetThreeDoubles(const std::uint32_t* aircraft, double* values) {
    // One template serves several slots, so the name is looked up by slot instead of being written
    // out.
    const InHostService in(NameOf(ServiceNames, Slot), __builtin_return_address(0));
    Record(Slot, aircraft, values);
    // Copies all three values, 24 bytes, so the caller's array must have room for them.
    std::memcpy(values, Host::Active().aircraft.*Values, sizeof(double[3]));
    if (ServiceTimes& times = TheServiceTimes(); times.keeping())
        times.KeepReturned(Host::Active().aircraft.*Values, false);
    return 1;
}

template <int Slot, float AircraftState::*Value>
std::int32_t HOST_CALL GetFloat(const std::uint32_t* aircraft, float* value) {
    const InHostService in(NameOf(ServiceNames, Slot), __builtin_return_address(0));
    Record(Slot, aircraft, value);
    *value = Host::Active().aircraft.*Value;
    if (ServiceTimes& times = TheServiceTimes(); times.keeping()) {
        // KeepReturned is given doubles here as in GetThreeDoubles; widening a float to double is
        // exact.
        const double kept[] = {*value};
        times.KeepReturned(kept, true);
    }
    return 1;
}

// Unlike the services that return a constant 1, this one returns scripted state, so a host can
// answer that it is not ready.
std::int32_t HOST_CALL HostReady() {
    const InHostService in("HostReady", __builtin_return_address(0));
    Record(SlotHostReady);
    return Host::Active().ready;
}

std::int32_t HOST_CALL GetScreenSize(std::int32_t* width, std::int32_t* height) {
    const InHostService in("GetScreenSize", __builtin_return_address(0));
    Record(SlotGetScreenSize, width, height);
    *width = Host::Active().screenWidth;
    *height = Host::Active().screenHeight;
    return 1;
}

// The host's handle is passed back unchanged. A negative position is logged in its 32-bit form, so
// x = -1 reads as 4294967295.
WindowHandle HOST_CALL OpenWindow(std::uint32_t typeTag, std::int32_t x, std::int32_t y,
                                  std::int32_t width, std::int32_t height, std::uint32_t flags) {
    const InHostService in("OpenWindow", __builtin_return_address(0));
    Record(SlotOpenWindow, typeTag, x, y, width, height, flags);
    return Host::Active().OpenWindow(typeTag, x, y, width, height, flags);
}

std::int32_t HOST_CALL CloseWindow(WindowHandle window) {
    const InHostService in("CloseWindow", __builtin_return_address(0));
    Record(SlotCloseWindow, window);
    return Host::Active().CloseWindow(window);
}

std::int32_t HOST_CALL UnloadFont(unsigned char* record) {
    const InHostService in("UnloadFont", __builtin_return_address(0));
    // Only the name is logged, not the whole record as in LoadFont, and it is read before the hook
    // can touch the record.
    RecordWith([record](ServiceCall& call) { call.text = FontFileName(record); }, SlotUnloadFont,
               record);
    Host& host = Host::Active();
    if (host.onUnloadFont)
        host.onUnloadFont(record);
    return 1;
}

// A slot this host offers but the plug-in has no business calling.
template <int SlotNumber> std::int32_t HOST_CALL UnexpectedService() {
    const InHostService in("service table at a slot it does not serve",
                           __builtin_return_address(0));
    // The slot is a template argument because nothing in the call itself tells which slot it came
    // through; each slot therefore has its own function.
    Record(SlotNumber);
    return 0;
}

// Erases the signature so that one array can hold every service. Nothing checks it afterwards: a
// slot must be called with the real signature of its function.
template <typename Fn> Service AsService(Fn function) {
    return reinterpret_cast<Service>(function);
}

// Expands to one assignment for each index from 0 to ServiceCount - 1, each with its own instance
// of UnexpectedService.
template <std::size_t... Slots>
void FillWithRecorders(std::array<Service, ServiceCount>& table, std::index_sequence<Slots...>) {
    ((table[Slots] = AsService(&UnexpectedService<static_cast<int>(Slots)>)), ...);
}

} // namespace

// Gives the base a label and a function that words a byte offset. The division rounds down, so
// with four-byte pointers offset 10 falls in slot 2; a slot without a name gets its number alone.
ServiceTable::ServiceTable()
    : ReadOnlyRecord("the host's service table", [](std::size_t offset) {
          const std::size_t slot = offset / sizeof(Service);
          const char* name = NameOf(ServiceNames, static_cast<int>(slot));
          return "slot " + std::to_string(slot) +
                 (name != nullptr ? std::string(" (") + name + ")" : "") +
                 " of the host's service table";
      }) {}

// The search for the NUL stops at the host's tag, so a name that fills its field still ends there
// and the tag is not read as text. The view points into the record and must not outlive it.
std::string_view FontFileNameView(const unsigned char* record) {
    const char* text = reinterpret_cast<const char*>(record);
    return {text, strnlen(text, HostFontTag::Offset)};
}

// An owned copy, for callers such as the log that keep the name after the record changes or goes.
std::string FontFileName(const unsigned char* record) {
    return std::string(FontFileNameView(record));
}

// The recorders must go in first: filled in afterwards, they would replace the real services.
void FillServiceTable(std::array<Service, ServiceCount>& table) {
    FillWithRecorders(table, std::make_index_sequence<ServiceCount>{});
    table[SlotAcquireDataCell] = AsService(&AcquireDataCell);
    table[SlotRegisterWindowType] = AsService(&RegisterWindowType);
    table[SlotPresentFrame] = AsService(&PresentFrame);
    table[SlotLoadFont] = AsService(&LoadFont);
    table[SlotDrawText] = AsService(&DrawText);
    table[SlotGetUserAircraft] = AsService(&GetUserAircraft);
    // The slot is given twice and both must agree: the index places the function, while the
    // template argument is what it records and is named by.
    table[SlotGetAttitude] = AsService(&GetThreeDoubles<SlotGetAttitude, &AircraftState::attitude>);
    table[SlotGetAirspeed] = AsService(&GetFloat<SlotGetAirspeed, &AircraftState::airspeed>);
    table[SlotGetVerticalSpeed] =
        AsService(&GetFloat<SlotGetVerticalSpeed, &AircraftState::verticalSpeed>);
    table[SlotGetHeightAboveGround] =
        AsService(&GetFloat<SlotGetHeightAboveGround, &AircraftState::heightAboveGround>);
    table[SlotGetOrientation] =
        AsService(&GetThreeDoubles<SlotGetOrientation, &AircraftState::orientation>);
    table[SlotHostReady] = AsService(&HostReady);
    table[SlotGetScreenSize] = AsService(&GetScreenSize);
    table[SlotOpenWindow] = AsService(&OpenWindow);
    table[SlotCloseWindow] = AsService(&CloseWindow);
    table[SlotGetHeading] = AsService(&GetFloat<SlotGetHeading, &AircraftState::heading>);
    table[SlotUnloadFont] = AsService(&UnloadFont);
}

} // namespace host
