#include "orbhost/batch/call_listing.h"

#include "host/host.h"

#include <cstdio>

namespace orbhost {

namespace {

std::string DrawTextLine(const host::ServiceCall& call) {
    const auto* record =
        reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(call.args[1]));
    char line[96];
    std::snprintf(line, sizeof line, "DrawText %s at (%d, %d) in 0x%06X: \"",
                  host::FontFileName(record).c_str(),
                  static_cast<int>(static_cast<std::int32_t>(call.args[2])),
                  static_cast<int>(static_cast<std::int32_t>(call.args[3])),
                  static_cast<unsigned>(call.args[4]));
    return line + call.text + "\"\n";
}

std::string OtherLine(const host::ServiceCall& call) {
    const char* name = host::NameOf(host::ServiceNames, call.slot);
    std::string line = name ? name : "slot " + std::to_string(call.slot);
    if (call.slot == host::SlotPresentFrame) {
        char key[32];
        std::snprintf(key, sizeof key, " with key colour 0x%06X",
                      static_cast<unsigned>(call.args[1]));
        line += key;
    }
    return line + "\n";
}

} // namespace

std::string ListCalls(std::span<const host::ServiceCall> calls) {
    std::string listing;
    for (const host::ServiceCall& call : calls)
        listing += call.slot == host::SlotDrawText ? DrawTextLine(call) : OtherLine(call);
    return listing;
}

} // namespace orbhost
