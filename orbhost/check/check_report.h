// What a check command found: a record for each check, in the order they ran, as the text,
// JSON and JUnit writers show it.
#pragma once

#include "orbhost/check/check_outcome.h"
#include "orbhost/check/check_registry.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orbhost {

struct CheckRecord {
    const CheckInfo* check;
    CheckOutcome outcome;
    double seconds = 0.0;
    std::string repeat; // the command that runs it again in one process
};

struct CheckReport {
    std::string plugin; // as the command line named it
    int level = 0;
    std::uint64_t seed = 0;
    std::vector<CheckRecord> records;
    bool interrupted = false;

    bool passed() const {
        for (const CheckRecord& record : records)
            if (FailsTheVerdict(record.outcome.status))
                return false;
        return !interrupted;
    }
    // How many of each status, by CheckStatus.
    std::array<int, 6> counts() const {
        std::array<int, 6> counted{};
        for (const CheckRecord& record : records)
            ++counted[static_cast<std::size_t>(record.outcome.status)];
        return counted;
    }
};

} // namespace orbhost
