#include "orbhost/messages/failure.h"

#include "orbhost/messages/message_text.h"

#include <cstdio>

namespace orbhost {

int Fail(const std::string& what, int status) {
    std::fprintf(stderr, "orbhost: %s\n", EscapedText(what).c_str());
    return status;
}

} // namespace orbhost
