// Writing the compare command's report page as the comparison goes: a file that is complete
// or absent, never over a file that compare did not write, and never one of the pictures.
#pragma once

#include "host/result.h"
#include "orbhost/compare/comparison.h"
#include "orbhost/compare/picture_pairing.h"
#include "orbhost/output/file_writing.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbhost {

class CompareReport {
  public:
    // Fails, naming the file, where the page may not go: a name ending in ".png" (a folder
    // of pictures would take it for one), one of the pictures compared, a folder, a link, or
    // a file that compare did not write. The
    // page is begun under a temporary name beside the file.
    static host::Result<CompareReport> Open(const std::filesystem::path& file,
                                            const std::filesystem::path& expected,
                                            const std::filesystem::path& actual,
                                            const Pairing& pairing);

    // Adds the pair's section; a failure to write is kept for Finish.
    void Add(const PairFinding& finding);
    // Ends the page with the summary and puts it in place; the first failure, if any, is
    // said here and the page left out.
    host::Result<> Finish(const std::vector<std::string>& summary);

  private:
    explicit CompareReport(PartFile file) : file_(std::move(file)) {}

    PartFile file_;
};

} // namespace orbhost
