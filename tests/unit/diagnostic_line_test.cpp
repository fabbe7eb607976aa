#include "instruments/diagnostic_line.h"
#include "tests/support/stdout_lines.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

std::string LineOf(double startX, double endX, double startY, double endY, double m) {
    return host::CaptureStdout([&] { WriteDiagnosticLine(startX, endX, startY, endY, m); });
}

} // namespace

// Two decimals, correctly rounded from the binary value: exact halves go to the even digit,
// and a decimal half that the binary value misses goes the way the binary value lies.
TEST(WriteDiagnosticLine, RoundsEachValueCorrectlyToTwoDecimals) {
    const struct {
        double values[5];
        const char* line;
    } cases[] = {
        {{100, 300, 0, 0, 0}, "100.00 300.00 0.00 0.00 m=0.00\n"},
        {{0.125, 0.375, -0.125, -0.0, 2.675}, "0.12 0.38 -0.12 -0.00 m=2.67\n"},
        {{1.005, 0.015, 99.995, -99.995, 0.005}, "1.00 0.01 100.00 -100.00 m=0.01\n"},
        {{-0.004, 1e15 + 0.5, 2147483647.0, -2147483648.0, -3.36},
         "-0.00 1000000000000000.50 2147483647.00 -2147483648.00 m=-3.36\n"},
        {{229.76190476190476, 170.23809523809524, -100, 100, 436 / -129.76190476190476},
         "229.76 170.24 -100.00 100.00 m=-3.36\n"},
    };
    for (const auto& c : cases) {
        const double* v = c.values;
        EXPECT_EQ(LineOf(v[0], v[1], v[2], v[3], v[4]), c.line);
    }
}

// The clipper can meet infinities and non-numbers only when it is handed them, and any
// finite double, the largest included, must fit the line.
TEST(WriteDiagnosticLine, WritesExtremeValuesWhole) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(LineOf(inf, -inf, nan, 0, -nan), "inf -inf nan 0.00 m=-nan\n");
    const std::string largest =
        "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058"
        "95586327668781715404589535143824642343213268894641827684675467035375169860499105765512"
        "82076245490090389328944075868508455133942304583236903222948165808559332123348274797826"
        "204144723168738177180919299881250404026184124858368.00";
    const double max = std::numeric_limits<double>::max();
    EXPECT_EQ(LineOf(max, -max, max, -max, max),
              largest + " -" + largest + " " + largest + " -" + largest + " m=" + largest + "\n");
}
