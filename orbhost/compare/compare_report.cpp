/*
 * Streams the report page into a part file while the comparison runs, so the whole page need not
 * be held in memory. Open makes its refusals before it creates anything, then writes the page's
 * start; Add appends sections, and Finish writes the end and commits. The order is Open, any
 * number of Add, then Finish once. Write results dropped along the way come out at Finish, since
 * the part file keeps its first failure.
 */
#include "orbhost/compare/compare_report.h"

#include "host/path_text.h"
#include "orbhost/compare/compare_page.h"
#include "orbhost/output/own_file.h"
#include "orbhost/output/same_file.h"
#include "orbhost/report/page_parts.h"

namespace orbhost {

namespace {

// Looks at the name first and then at each path of each pair, and fails with a message that names
// the page.
host::Result<> ApartFromPictures(const std::filesystem::path& file, const Pairing& pairing) {
    const std::string shown = host::PathText(file);
    if (IsPngName(host::PathText(file.filename())))
        return host::Failure{"--report " + shown +
                             ": the page's name may not end in .png, as a folder of pictures "
                             "would take it for one"};
    // An empty path stands for the missing side of a pair and is skipped. SameFile is asked
    // instead of comparing the texts, since two different paths can lead to one file.
    for (const PicturePair& pair : pairing.pairs)
        for (const std::filesystem::path* input : {&pair.expected, &pair.actual})
            if (!input->empty() && SameFile(file, *input))
                return host::Failure{"--report " + shown + " is the picture " +
                                     host::PathText(*input) + ", which the page would replace"};
    return host::Done{};
}

} // namespace

host::Result<CompareReport> CompareReport::Open(const std::filesystem::path& file,
                                                const std::filesystem::path& expected,
                                                const std::filesystem::path& actual,
                                                const Pairing& pairing) {
    // The refusals come before the folder is made and the part file opened, so a page that may not
    // be written leaves no new folder behind.
    if (const host::Result<> apart = ApartFromPictures(file, pairing); !apart)
        return host::Failure{apart.error()};
    if (const host::Result<> own =
            MayWriteOwnFile(file, PageMark(ComparePageMark), "orbhost compare");
        !own)
        return host::Failure{own.error()};
    // Made as an output folder is, so that a test's log folder needs no step of its own.
    if (const std::filesystem::path folder = file.parent_path(); !folder.empty()) {
        // The error code is tested and not the returned bool, which is false also when the folder
        // was there already.
        std::error_code failed;
        std::filesystem::create_directories(folder, failed);
        if (failed)
            return host::Failure{"cannot write " + host::PathText(file) + ": " + failed.message()};
    }
    host::Result<PartFile> opened = PartFile::Open(file);
    if (!opened)
        return host::Failure{opened.error()};
    CompareReport report(std::move(*opened));
    (void)report.file_.Write(ComparePageStart(expected, actual));
    // A failure to write the page's start is not told here; the report is returned and Finish
    // tells of it.
    return report;
}

void CompareReport::Add(const PairFinding& finding) {
    (void)file_.Write(ComparePageSection(finding));
}

host::Result<> CompareReport::Finish(const std::vector<std::string>& summary) {
    // Returns before the commit if the end or an earlier piece could not be written, so a page
    // with a gap does not take the file's name.
    if (const host::Result<> written = file_.Write(ComparePageEnd(summary)); !written)
        return written;
    return file_.Commit();
}

} // namespace orbhost
