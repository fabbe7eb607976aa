#include "orbhost/batch/call_listing.h"

#include "host/host.h"

#include <string_view>
#include <vector>

namespace orbhost {

namespace {

// The font a DrawText's record names; none for the other calls.
std::string_view FontOf(const host::ServiceCall& call) {
    if (call.slot != host::SlotDrawText || call.args.size() < 2)
        return {};
    return host::FontFileNameView(
        reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(call.args[1])));
}

// The call's line: the arguments the host describes laid into a sentence, in their order.
std::string Line(const host::ServiceCall& call) {
    const std::vector<host::CallArgument> told =
        host::DescribeArguments(call.slot, call.args, FontOf(call), call.text);
    if (call.slot == host::SlotDrawText && told.size() == 5)
        return "DrawText " + told[0].value + " at (" + told[1].value + ", " + told[2].value +
               ") in " + told[3].value + ": \"" + told[4].value + "\"\n";
    const char* name = host::NameOf(host::ServiceNames, call.slot);
    std::string line = name ? name : "slot " + std::to_string(call.slot);
    if (call.slot == host::SlotPresentFrame && told.size() == 1)
        line += " with key colour " + told[0].value;
    return line + "\n";
}

} // namespace

std::string ListCalls(std::span<const host::ServiceCall> calls) {
    std::string listing;
    for (const host::ServiceCall& call : calls)
        listing += Line(call);
    return listing;
}

} // namespace orbhost
