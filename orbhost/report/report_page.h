// The page of a batch run, report.html: one file that opens from the run's folder with no
// network. Its pictures are linked relative to it, its plots are inline SVG, its styles and
// scripts inline; every text from the run (file names, log lines, call arguments) escaped.
#pragma once

#include "orbhost/report/run_report.h"

#include <string>

namespace orbhost {

// The page's first line, by which orbhost knows the page as its own.
constexpr const char* ReportPageMark = "the report of an orbhost run";

std::string ReportPage(const RunReport& run);

} // namespace orbhost
