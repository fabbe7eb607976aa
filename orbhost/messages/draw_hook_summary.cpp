/*
 * Formats the medians and the worst time as a tail for another line, hence the leading semicolon.
 */
#include "orbhost/messages/draw_hook_summary.h"

#include <cstdio>

namespace orbhost {

std::string DrawHookSummary(const DrawHookSplit& times) {
    // Testing whole is enough: DrawHookSplit::Add counts each call in all three.
    if (times.whole.count() == 0)
        return "";
    char text[160];
    std::snprintf(text, sizeof text,
                  "; DrawHook median %.1f us, worst %.1f us; own median %.1f us, host services "
                  "median %.1f us",
                  times.whole.Median(), times.whole.worst(), times.own.Median(),
                  times.services.Median());
    return text;
}

} // namespace orbhost
