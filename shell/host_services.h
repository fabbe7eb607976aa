// The host's service table and the plug-in's call function for each service it uses.
// Every call goes through the copy in hostServices and passes its arguments on unchanged.
// The services that take the raster's types are declared with them, in
// raster/host_drawing.h, and defined here too.
#pragma once

#include "shell/platform.h"
#include "shell/plugin_records.h"

#include <cstdint>

struct AircraftRef;

using HostService = void (*)();

constexpr int HostServiceCount = 547;

struct HostServices {
    HostService slot[HostServiceCount];
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(HostServices) == 2188);
#endif

// The plug-in's copy of the host's table and the number the host gave it, both set by
// DLLInitPrivate.
extern HostServices hostServices;
extern std::int32_t referenceNumber;

DataCell* AcquireDataCell(std::int32_t reference);
void RegisterWindowType(std::uint32_t pluginHandle, std::uint32_t kindTag, std::uint32_t typeTag);
void GetUserAircraft(AircraftRef* aircraft);
void GetAttitude(AircraftRef* aircraft, double* attitude);
void GetAirspeed(AircraftRef* aircraft, float* value);
void GetVerticalSpeed(AircraftRef* aircraft, float* value);
void GetHeightAboveGround(AircraftRef* aircraft, float* value);
void GetOrientation(AircraftRef* aircraft, double* orientation);
std::int32_t HostReady();
void GetScreenSize(std::int32_t* width, std::int32_t* height);
WindowHandle OpenWindow(std::uint32_t typeTag, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, std::uint32_t flags);
void CloseWindow(WindowHandle window);
void GetHeading(AircraftRef* aircraft, float* value);
