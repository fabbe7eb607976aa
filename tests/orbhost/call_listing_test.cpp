/*
 * Checks the text made of recorded service calls: one line a call, with a known slot under its
 * name with its arguments and an unknown one by its number.
 */
#include "orbhost/batch/call_listing.h"

#include "host/plugin_abi.h"

#include <gtest/gtest.h>

namespace {

std::uint64_t Address(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

} // namespace

TEST(CallListing, NamesEachServiceAndGivesATextsFontPlaceColourAndWords) {
    // A font record as the plug-in hands it over, the host's note behind the name.
    unsigned char record[host::FontRecordSize] = "FTTINY7.RAW";
    record[48] = 'F';
    // The place comes as unsigned 32-bit values: 0xFFFFFF9C is -100 when read as signed.
    const std::vector<host::ServiceCall> calls = {
        {host::SlotGetHeading, {1, 2}, {}, {}},
        {host::SlotDrawText, {9, Address(record), 0xFFFFFF9C, 180, 0xFF0000}, "-1000", {}},
        {host::SlotPresentFrame, {9, 0}, {}, {}},
        {77, {}, {}, {}},
    };
    EXPECT_EQ(orbhost::ListCalls(calls),
              "GetHeading\n"
              "DrawText FTTINY7.RAW at (-100, 180) in 0xFF0000: \"-1000\"\n"
              "PresentFrame with key colour 0x000000\n"
              "slot 77\n");
}
