// A module that loads and exports something, but none of a plug-in's entry points.
#if defined(_WIN32)
#define EXPORTED __declspec(dllexport)
#else
#define EXPORTED __attribute__((visibility("default")))
#endif

extern "C" EXPORTED int NotAPlugin() {
    return 0;
}
