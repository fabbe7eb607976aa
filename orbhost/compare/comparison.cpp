/*
 * Compares pictures pair by pair and gathers the outcome in a Comparison: lines for differences,
 * errors for what could not be read or written, and a status. Compare pairs the paths, checks the
 * diff folder and takes it if it exists, then lets a Comparer go through the pairs and ends with a
 * summary line. A bad picture or a failed diff picture raises the status but does not stop the
 * rest. The watcher, if given, is told of each pair right after it is compared.
 */
#include "orbhost/compare/comparison.h"

#include "host/path_text.h"
#include "orbhost/compare/picture_difference.h"
#include "orbhost/compare/picture_pairing.h"
#include "orbhost/compare/png_reading.h"
#include "orbhost/output/output_folder.h"
#include "orbhost/output/png_writer.h"

#include <algorithm>

namespace orbhost {

namespace {

std::string BoxText(const PixelBox& box) {
    return "within x " + std::to_string(box.left) + " to " + std::to_string(box.right) + ", y " +
           std::to_string(box.top) + " to " + std::to_string(box.bottom);
}

// For a 10 by 10 and a 10 by 12 picture the sizes are named first and the pixel count and box
// follow; for equal sizes the text starts at the count. The box is read on the assumption that at
// least one pixel differs, which the caller has tested.
std::string DifferenceText(const Picture& expected, const Picture& actual,
                           const Difference& difference) {
    std::string text;
    if (difference.sizesDiffer)
        text = "sizes differ, " + SizeText(PictureSize{expected.width, expected.height}) +
               " expected, " + SizeText(PictureSize{actual.width, actual.height}) + " actual; ";
    return text + std::to_string(difference.pixels) +
           (difference.pixels == 1 ? " pixel differs, " : " pixels differ, ") +
           BoxText(difference.box);
}

// The folder whose pictures a diff picture could overwrite: the path's own for a folder,
// the parent's for a file.
std::filesystem::path FolderOf(const std::filesystem::path& path, bool folders) {
    if (folders)
        return path;
    const std::filesystem::path parent = path.parent_path();
    // A bare file name such as a.png has an empty parent, which names no folder that could be
    // compared with the diff folder; "." stands for the current one.
    return parent.empty() ? "." : parent;
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ignored;
    // Compares the folders themselves and not their spelling, so "out" and "./out" are the same.
    // With an error code, a path that does not exist gives false and no exception.
    return std::filesystem::equivalent(a, b, ignored);
}

// Fails when the diff folder cannot be used. It is made with its first picture, so that a
// comparison that finds no difference leaves no folder behind.
host::Result<> DiffFolderUsable(const std::filesystem::path& diffFolder, const Pairing& pairing,
                                const std::filesystem::path& expected,
                                const std::filesystem::path& actual) {
    std::error_code ignored;
    // A path that is not there yet is accepted, as the folder is made later.
    if (std::filesystem::exists(diffFolder, ignored) &&
        !std::filesystem::is_directory(diffFolder, ignored))
        return host::Failure{"cannot use " + host::PathText(diffFolder) +
                             " for the diff pictures: it is no folder"};
    // For two files the folders around them are tested, and the message then says "the folder of"
    // the file.
    for (const std::filesystem::path& input : {expected, actual})
        if (SameFolder(diffFolder, FolderOf(input, pairing.folders)))
            return host::Failure{
                "--diff " + host::PathText(diffFolder) + " is the folder " +
                (pairing.folders ? "" : "of ") + host::PathText(input) +
                ", whose pictures the diff pictures would overwrite; choose another folder"};
    return host::Done{};
}

// The diff folder is orbhost's as an output folder is: its own list, the same lock, and its
// PNG files either listed there as written or refusing the comparison.
constexpr FolderRules DiffFolderRules{".orbhost.diffs", "--diff", IsPngName};

// A pair counts as compared or as unreadable, not both. A picture on one side only counts as
// compared and as differing.
struct Tally {
    int compared = 0;
    int differing = 0;
    int unreadable = 0;
};

std::string Plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// With 5 compared, 1 differing and 1 unreadable it gives "orbhost: 1 of 5 pictures differs; 1
// picture could not be read". The verb follows the differing count and the noun the compared
// count.
std::string SummaryOf(const Tally& tally) {
    std::string text =
        tally.differing == 0
            ? "orbhost: every pixel the same in " + Plural(tally.compared, "picture", "pictures")
            : "orbhost: " + std::to_string(tally.differing) + " of " +
                  Plural(tally.compared, "picture", "pictures") +
                  (tally.differing == 1 ? " differs" : " differ");
    if (tally.unreadable > 0)
        text += "; " + Plural(tally.unreadable, "picture", "pictures") + " could not be read";
    return text;
}

// Holds the state that lasts from pair to pair: the counts, the diff folder once taken, and
// whether it was refused. Results go straight into the caller's Comparison, held by reference,
// which therefore has to outlive this object.
class Comparer {
  public:
    Comparer(std::filesystem::path diffFolder, Comparison& comparison)
        : diffFolder_(std::move(diffFolder)), diffs_(DiffFolderRules), comparison_(comparison) {}

    // Takes a diff folder that is there, and clears it of the earlier comparison's diff
    // pictures; one that is not is made with its first picture, so that a comparison that
    // finds no difference leaves no folder behind.
    host::Result<> TakeDiffFolder() {
        // A failure here ends the whole comparison before any pair is read, unlike a failure to
        // take the folder later, in WriteDiff, which becomes an error beside the results.
        std::error_code ignored;
        if (diffFolder_.empty() || !std::filesystem::exists(diffFolder_, ignored))
            return host::Done{};
        return TakeAndClear();
    }

    void ComparePair(const PicturePair& pair, const PairWatcher& watcher) {
        if (pair.expected.empty() || pair.actual.empty()) {
            // The one path that is not empty; its parent folder is what the line names.
            const std::filesystem::path& side = pair.expected.empty() ? pair.actual : pair.expected;
            ++tally_.compared;
            const std::string line = pair.name + ": only in " + host::PathText(side.parent_path());
            Differ(line);
            if (watcher)
                WatchOneSide(pair, side, line, watcher);
            return;
        }
        // Both pictures are read before either result is tested, so that two unreadable files are
        // both reported in one run.
        const host::Result<Picture> expected = ReadPng(pair.expected);
        const host::Result<Picture> actual = ReadPng(pair.actual);
        if (!expected || !actual) {
            std::string line;
            for (const host::Result<Picture>* read : {&expected, &actual})
                if (!*read) {
                    // Each failure becomes an error of its own, while the pair's line for the
                    // watcher joins them with "; ".
                    Error(read->error());
                    line += (line.empty() ? "" : "; ") + read->error();
                }
            ++tally_.unreadable;
            // The finding points at the local pictures, null for the one that failed, so a watcher
            // must use them during the call and not keep them.
            if (watcher)
                watcher(PairFinding{pair, expected ? &*expected : nullptr,
                                    actual ? &*actual : nullptr, nullptr, line});
            return;
        }
        ++tally_.compared;
        const Difference difference = DifferenceOf(*expected, *actual);
        std::string line;
        // A pair without differences adds no line to the results; its finding reaches the watcher
        // with an empty line and a pixel count of 0.
        if (difference.pixels != 0) {
            line = pair.name + ": " + DifferenceText(*expected, *actual, difference);
            // The diff picture is written before the line is recorded, because the line ends with
            // what became of it.
            if (!diffFolder_.empty())
                line += WriteDiff(pair.name, *expected, *actual);
            Differ(line);
        }
        if (watcher)
            watcher(PairFinding{pair, &*expected, &*actual, &difference, line});
    }

    const Tally& tally() const { return tally_; }

  private:
    // A picture on one side only is read for the watcher alone: the comparison's outcome is
    // that it has no pair, readable or not.
    static void WatchOneSide(const PicturePair& pair, const std::filesystem::path& side,
                             const std::string& line, const PairWatcher& watcher) {
        const host::Result<Picture> picture = ReadPng(side);
        const Picture* read = picture ? &*picture : nullptr;
        // The side is told by comparing paths: if the expected path is empty, the side is the
        // actual one and cannot equal it.
        const bool expectedSide = side == pair.expected;
        watcher(PairFinding{pair, expectedSide ? read : nullptr, expectedSide ? nullptr : read,
                            nullptr, line});
    }

    void Differ(const std::string& line) {
        ++tally_.differing;
        comparison_.lines.push_back(line);
        // The larger status is kept, so a difference found after an unreadable picture does not
        // lower 2 to 1.
        comparison_.status = std::max<int>(comparison_.status, CompareDiffers);
    }

    void Error(const std::string& line) {
        comparison_.errors.push_back(line);
        // Set without a maximum, as bad input is the highest of the three statuses.
        comparison_.status = CompareBadInput;
    }

    host::Result<> TakeAndClear() {
        // The folder has to be taken before it is cleared: Take applies the rules for a folder
        // that is orbhost's own, and nothing is removed if it refuses.
        if (const host::Result<> taken = diffs_.Take(diffFolder_); !taken)
            return taken;
        return diffs_.Clear();
    }

    // What the pair's line says of its diff picture.
    std::string WriteDiff(const std::string& name, const Picture& expected, const Picture& actual) {
        // The diff picture has the pair's name, so it can be matched to its inputs; names are text
        // and have to be turned back into a path.
        const std::filesystem::path file = diffFolder_ / host::PathFromText(name);
        const PictureSize area = UnionSizeOf(expected, actual);
        // Too large an area is told in the pair's line alone: no error is added, so the status
        // stays that of a difference, and the folder is not made for it.
        if (!PictureFits(area))
            return "; no diff picture: " + SizeText(area) + " pixels are more than the host writes";
        // Taken once: a folder that cannot be taken is told of once.
        if (diffs_.list() == nullptr && !diffFolderRefused_)
            if (const host::Result<> taken = TakeAndClear(); !taken) {
                Error(taken.error());
                diffFolderRefused_ = true;
            }
        if (diffFolderRefused_)
            return "; no diff picture";
        // The list goes along with the write so that the picture is recorded as orbhost's, which
        // lets a later comparison clear it. A failed write is an error for this pair, and the next
        // pair tries its own.
        if (const host::Result<> written =
                WritePng(file, DiffPicture(expected, actual), diffs_.list());
            !written) {
            Error(written.error());
            return "; no diff picture";
        }
        return "; the diff picture is " + host::PathText(file);
    }

    std::filesystem::path diffFolder_;
    OutputFolder diffs_;
    bool diffFolderRefused_ = false;
    Comparison& comparison_;
    Tally tally_;
};

} // namespace

host::Result<Comparison> Compare(const std::filesystem::path& expected,
                                 const std::filesystem::path& actual,
                                 const std::filesystem::path& diffFolder,
                                 const PairWatcher& watcher) {
    // Pairing comes first because the folder check needs to know whether folders or single files
    // are compared.
    const host::Result<Pairing> pairing = PairPictures(expected, actual);
    if (!pairing)
        return host::Failure{pairing.error()};
    // This has to come before TakeDiffFolder, which clears the folder: a diff folder that is also
    // an input must be refused while its pictures are untouched.
    if (!diffFolder.empty())
        if (const host::Result<> usable = DiffFolderUsable(diffFolder, *pairing, expected, actual);
            !usable)
            return host::Failure{usable.error()};
    Comparison comparison;
    // Declared after the comparison it refers to, and so destroyed before it.
    Comparer comparer(diffFolder, comparison);
    if (const host::Result<> taken = comparer.TakeDiffFolder(); !taken)
        return host::Failure{taken.error()};
    for (const PicturePair& pair : pairing->pairs)
        comparer.ComparePair(pair, watcher);
    // Added after all pairs, even when none differ, so the lines of a successful result are not
    // empty and the last is the summary that the compare command puts into its page.
    comparison.lines.push_back(SummaryOf(comparer.tally()));
    return comparison;
}

} // namespace orbhost
