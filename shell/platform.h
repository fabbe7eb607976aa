// Everything that differs between the Windows DLL and the native module of the plug-in:
// how an entry point is exported and which calling convention the host uses.
#pragma once

#if defined(_WIN32)
#define ORB_EXPORT extern "C" __declspec(dllexport)
#define ORB_CALL __cdecl
#else
#define ORB_EXPORT extern "C" __attribute__((visibility("default")))
#define ORB_CALL
#endif
