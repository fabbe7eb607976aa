/*
 * Sends each message through EscapedText, so that a newline inside one cannot split the line.
 */
#include "orbhost/messages/failure.h"

#include "orbhost/messages/message_text.h"

#include <cstdio>

namespace orbhost {

void Warn(const std::string& what) {
    std::fprintf(stderr, "orbhost: %s\n", EscapedText(what).c_str());
}

int Fail(const std::string& what, int status) {
    Warn(what);
    return status;
}

} // namespace orbhost
