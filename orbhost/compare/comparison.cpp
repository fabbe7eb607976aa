#include "orbhost/compare/comparison.h"

#include "host/program/path_text.h"
#include "host/program/png_writer.h"
#include "orbhost/compare/picture_difference.h"
#include "orbhost/compare/picture_pairing.h"
#include "orbhost/compare/png_reading.h"

#include <algorithm>

namespace orbhost {

namespace {

std::string BoxText(const PixelBox& box) {
    return "within x " + std::to_string(box.left) + " to " + std::to_string(box.right) + ", y " +
           std::to_string(box.top) + " to " + std::to_string(box.bottom);
}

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
    return parent.empty() ? "." : parent;
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ignored;
    return std::filesystem::equivalent(a, b, ignored);
}

// The reason the diff folder cannot be used, or empty. It is made with its first picture,
// so that a comparison that finds no difference leaves no folder behind.
std::string DiffFolderError(const std::filesystem::path& diffFolder, const Pairing& pairing,
                            const std::filesystem::path& expected,
                            const std::filesystem::path& actual) {
    std::error_code ignored;
    if (std::filesystem::exists(diffFolder, ignored) &&
        !std::filesystem::is_directory(diffFolder, ignored))
        return "cannot use " + PathText(diffFolder) + " for the diff pictures: it is no folder";
    for (const std::filesystem::path& input : {expected, actual})
        if (SameFolder(diffFolder, FolderOf(input, pairing.folders)))
            return "--diff " + PathText(diffFolder) + " is the folder " +
                   (pairing.folders ? "" : "of ") + PathText(input) +
                   ", whose pictures the diff pictures would overwrite; choose another folder";
    return "";
}

// An earlier diff picture of a pair that no longer differs, or that has none now.
std::string RemoveEarlierDiff(const std::filesystem::path& file) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, failed)))
        return "";
    std::filesystem::remove(file, failed);
    if (failed)
        return "cannot remove the earlier diff picture " + PathText(file) + ": " + failed.message();
    return "";
}

struct Tally {
    int compared = 0;
    int differing = 0;
    int unreadable = 0;
};

std::string Plural(int count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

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

class Comparer {
  public:
    Comparer(std::filesystem::path diffFolder, Comparison& comparison)
        : diffFolder_(std::move(diffFolder)), comparison_(comparison) {}

    void ComparePair(const PicturePair& pair) {
        if (pair.expected.empty() || pair.actual.empty()) {
            const std::filesystem::path& side = pair.expected.empty() ? pair.actual : pair.expected;
            ++tally_.compared;
            Differ(pair.name + ": only in " + PathText(side.parent_path()));
            KeepNoDiff(pair.name);
            return;
        }
        const PictureRead expected = ReadPng(pair.expected);
        const PictureRead actual = ReadPng(pair.actual);
        if (!expected.error.empty() || !actual.error.empty()) {
            for (const PictureRead* read : {&expected, &actual})
                if (!read->error.empty())
                    Error(read->error);
            ++tally_.unreadable;
            return;
        }
        ++tally_.compared;
        const Difference difference = DifferenceOf(expected.picture, actual.picture);
        if (difference.pixels == 0) {
            KeepNoDiff(pair.name);
            return;
        }
        std::string line =
            pair.name + ": " + DifferenceText(expected.picture, actual.picture, difference);
        if (!diffFolder_.empty())
            line += WriteDiff(pair.name, expected.picture, actual.picture);
        Differ(line);
    }

    const Tally& tally() const { return tally_; }

  private:
    void Differ(const std::string& line) {
        ++tally_.differing;
        comparison_.lines.push_back(line);
        comparison_.status = std::max<int>(comparison_.status, CompareDiffers);
    }

    void Error(const std::string& line) {
        comparison_.errors.push_back(line);
        comparison_.status = CompareBadInput;
    }

    void KeepNoDiff(const std::string& name) {
        if (diffFolder_.empty())
            return;
        const std::string error = RemoveEarlierDiff(diffFolder_ / name);
        if (!error.empty())
            Error(error);
    }

    // What the pair's line says of its diff picture.
    std::string WriteDiff(const std::string& name, const Picture& expected, const Picture& actual) {
        const std::filesystem::path file = diffFolder_ / name;
        const PictureSize area = UnionSizeOf(expected, actual);
        if (!PictureFits(area)) {
            KeepNoDiff(name);
            return "; no diff picture: " + SizeText(area) + " pixels are more than the host writes";
        }
        std::error_code failed;
        std::filesystem::create_directories(diffFolder_, failed);
        if (failed) {
            Error("cannot make the folder " + PathText(diffFolder_) + ": " + failed.message());
            return "; no diff picture";
        }
        const std::string error = WritePng(file, DiffPicture(expected, actual));
        if (!error.empty()) {
            Error(error);
            return "; no diff picture";
        }
        return "; the diff picture is " + PathText(file);
    }

    std::filesystem::path diffFolder_;
    Comparison& comparison_;
    Tally tally_;
};

} // namespace

Comparison Compare(const std::filesystem::path& expected, const std::filesystem::path& actual,
                   const std::filesystem::path& diffFolder) {
    Comparison comparison;
    const Pairing pairing = PairPictures(expected, actual);
    std::string error = pairing.error;
    if (error.empty() && !diffFolder.empty())
        error = DiffFolderError(diffFolder, pairing, expected, actual);
    if (!error.empty()) {
        comparison.errors.push_back(error);
        comparison.status = CompareBadInput;
        return comparison;
    }
    Comparer comparer(diffFolder, comparison);
    for (const PicturePair& pair : pairing.pairs)
        comparer.ComparePair(pair);
    comparison.lines.push_back(SummaryOf(comparer.tally()));
    return comparison;
}

} // namespace orbhost
