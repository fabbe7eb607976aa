// A DLL that imports a function Windows XP lacks, for the import check to reject.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" __declspec(dllexport) unsigned long long Uptime() {
    return GetTickCount64();
}
