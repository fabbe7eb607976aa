/*
 * Reads the identification block the host holds as raw bytes, text fields of equal size and a
 * number at a fixed offset, and joins them with the interface version and the hook names into two
 * lines.
 */
#include "orbhost/messages/plugin_report.h"

#include <cstring>

namespace orbhost {

namespace {

// A text field of the identification block; it need not be terminated inside its field.
std::string InfoText(const host::Host& host, std::size_t field) {
    const char* start =
        reinterpret_cast<const char*>(host.info.data()) + field * host::InfoTextSize;
    // The length stops at the field's size, so a field filled to its last byte does not run on
    // into the next.
    return std::string(start, strnlen(start, host::InfoTextSize));
}

// Copied bytewise, because the block's bytes need not be aligned for an integer.
std::int32_t InfoNumber(const host::Host& host) {
    std::int32_t number;
    std::memcpy(&number, host.info.data() + host::InfoNumberOffset, sizeof number);
    return number;
}

std::string HooksInstalled(const host::Host& host) {
    std::string names;
    for (const auto& hook : host::HookNames)
        if (host.HasHook(hook.key))
            names += (names.empty() ? "" : ", ") + std::string(hook.name);
    return names.empty() ? "none" : names;
}

} // namespace

std::string DescribePlugin(const host::Host& host) {
    // Fields are not shown in stored order: field 4, in angle brackets, comes before field 3.
    return "orbhost: interface version " + std::to_string(host.sdkVersion) + "; \"" +
           InfoText(host, 0) + "\" by \"" + InfoText(host, 1) + "\", author \"" +
           InfoText(host, 2) + "\" <" + InfoText(host, 4) + ">, version \"" + InfoText(host, 3) +
           "\", number " + std::to_string(InfoNumber(host)) + "\n" +
           "orbhost: hooks installed: " + HooksInstalled(host) + "\n";
}

} // namespace orbhost
