/*
 * Turns the plug-in's typed calls into calls through the host's untyped table. Each function names
 * a slot and hands its arguments to Call, which casts that slot's pointer in hostServices to a
 * matching signature and calls it. DLLInitPrivate must have filled the table first, as no slot is
 * tested for null before the call.
 */
#include "shell/host_services.h"

#include "raster/host_drawing.h"

namespace {

// Each value is an index into hostServices.slot and must stay below HostServiceCount: the highest,
// 527, fits in 547 entries.
enum Slot : int {
    SlotAcquireDataCell = 0,
    SlotRegisterWindowType = 5,
    SlotPresentFrame = 11,
    SlotLoadFont = 13,
    SlotDrawText = 14,
    SlotGetUserAircraft = 115,
    SlotGetAttitude = 120,
    SlotGetAirspeed = 128,
    SlotGetVerticalSpeed = 130,
    SlotGetHeightAboveGround = 148,
    SlotGetOrientation = 150,
    SlotHostReady = 189,
    SlotGetScreenSize = 192,
    SlotOpenWindow = 194,
    SlotCloseWindow = 206,
    SlotGetHeading = 281,
    SlotUnloadFont = 527,
};

// Every service returns a 32-bit value; the plug-in reads it only from the three services
// that declare a result of their own.
template <typename Result = std::int32_t, typename... Args> Result Call(Slot slot, Args... args) {
    using Service = Result(ORB_CALL*)(Args...);
    // The signature is built from the argument types alone, so a wrapper's parameter types are the
    // binary contract with the host. Changing one, say from float* to double*, still compiles
    // here.
    return reinterpret_cast<Service>(hostServices.slot[slot])(args...);
}

} // namespace

// The result type is named because the default, std::int32_t, does not convert to a pointer.
DataCell* AcquireDataCell(std::int32_t reference) {
    return Call<DataCell*>(SlotAcquireDataCell, reference);
}

void RegisterWindowType(std::uint32_t pluginHandle, std::uint32_t kindTag, std::uint32_t typeTag) {
    Call(SlotRegisterWindowType, pluginHandle, kindTag, typeTag);
}

void PresentFrame(FrameBuffer* frame, Colour keyColour) {
    Call(SlotPresentFrame, frame, keyColour);
}

void LoadFont(FontRecord* record) {
    Call(SlotLoadFont, record);
}

void DrawText(FrameBuffer* frame, FontRecord* record, std::int32_t x, std::int32_t y, Colour colour,
              const char* text) {
    Call(SlotDrawText, frame, record, x, y, colour, text);
}

void GetUserAircraft(AircraftRef* aircraft) {
    Call(SlotGetUserAircraft, aircraft);
}

// Attitude and orientation go through double pointers, the airspeed, vertical speed, height and
// heading through float pointers.
void GetAttitude(AircraftRef* aircraft, double* attitude) {
    Call(SlotGetAttitude, aircraft, attitude);
}

void GetAirspeed(AircraftRef* aircraft, float* value) {
    Call(SlotGetAirspeed, aircraft, value);
}

void GetVerticalSpeed(AircraftRef* aircraft, float* value) {
    Call(SlotGetVerticalSpeed, aircraft, value);
}

void GetHeightAboveGround(AircraftRef* aircraft, float* value) {
    Call(SlotGetHeightAboveGround, aircraft, value);
}

void GetOrientation(AircraftRef* aircraft, double* orientation) {
    Call(SlotGetOrientation, aircraft, orientation);
}

std::int32_t HostReady() {
    return Call(SlotHostReady);
}

void GetScreenSize(std::int32_t* width, std::int32_t* height) {
    Call(SlotGetScreenSize, width, height);
}

// Unlike the data calls, this one's result matters: it is the handle that the hooks later receive.
WindowHandle OpenWindow(std::uint32_t typeTag, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, std::uint32_t flags) {
    return Call<WindowHandle>(SlotOpenWindow, typeTag, x, y, width, height, flags);
}

void CloseWindow(WindowHandle window) {
    Call(SlotCloseWindow, window);
}

void GetHeading(AircraftRef* aircraft, float* value) {
    Call(SlotGetHeading, aircraft, value);
}

void UnloadFont(FontRecord* record) {
    Call(SlotUnloadFont, record);
}
