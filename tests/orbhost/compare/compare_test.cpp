/*
 * Checks the picture comparison from single pixels up to whole folders, on small PNG files that
 * the tests write themselves. Host images go to disk as PNG and come back as pictures of
 * 0xRRGGBBAA pixels, so a helper turns an image into that form to compare with. The fixture
 * folders lie under one relative folder and are emptied when a test asks for them; the expected
 * messages quote these relative paths. Where a test compares twice into one diff folder, the
 * second comparison depends on what the first left there, so the order of those steps matters.
 */
#include "orbhost/compare/comparison.h"
#include "orbhost/compare/picture_difference.h"
#include "orbhost/compare/picture_pairing.h"
#include "orbhost/compare/png_reading.h"
#include "orbhost/output/png_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace orbhost;

namespace {

// A 3 x 2 picture with a colour of its own in each pixel.
Image Tiny() {
    // The blue byte alone tells the pixels apart, 0x30 to 0x80 in row order: (2, 0) is 0x906050
    // and (2, 1) is 0x906080. It never carries into green, so expected values can be worked out by
    // hand.
    Image image(3, 2);
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 3; ++x)
            image.At(x, y) = 0x906030 + static_cast<host::Pixel>(0x10 * (3 * y + x));
    return image;
}

// Takes its image by value, so the caller's stays as it was and calls can be nested for several
// pixels. Flipping the lowest blue bit is the smallest change a colour can have, which a
// comparison with a tolerance would let through; flipping the same pixel twice undoes it.
Image Changed(Image image, std::int32_t x, std::int32_t y) {
    image.At(x, y) ^= 0x000001;
    return image;
}

// What the PNG reader makes of an Image: the pixels opaque.
Picture PictureOf(const Image& image) {
    Picture picture{image.width, image.height, {}};
    // A pixel's top byte is shifted out and full alpha put in at the bottom: 0x00906030 becomes
    // 0x906030FF. Whatever an image holds in that top byte is thus no part of the expected
    // picture.
    for (const host::Pixel pixel : image.pixels)
        picture.pixels.push_back(pixel << 8 | 0xFF);
    return picture;
}

// An empty folder of the test's own.
std::filesystem::path FreshFolder(const std::string& name) {
    // The path stays relative, as the messages that the tests expect contain it word for word; the
    // tests need a working folder that they may write to.
    const std::filesystem::path folder = std::filesystem::path("compare_fixtures") / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void Write(const std::filesystem::path& path, const Image& image) {
    // A failed ASSERT leaves this function alone, and needs it to return void; the calling test
    // runs on after a failed write and shows its own failures too.
    const host::Result<> written = WritePng(path, image);
    ASSERT_TRUE(written) << written.error();
}

std::string Contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// What a comparison comes to: its status and the first error, or else the first line.
std::pair<int, std::string> Outcome(const host::Result<Comparison>& comparison) {
    // A failed result has no comparison to ask for a status, so it counts as bad input with its
    // error as the text. This lets one table hold both ways of failing.
    if (!comparison)
        return {CompareBadInput, comparison.error()};
    const std::vector<std::string>& said =
        comparison->errors.empty() ? comparison->lines : comparison->errors;
    return {comparison->status, said.empty() ? "" : said.front()};
}

} // namespace

TEST(PictureDifference, CountsTheDifferingPixelsAndBoxesThem) {
    struct Case {
        const char* what;
        Image actual;
        std::int64_t pixels;
        PixelBox box;
    };
    // The box's edges are inclusive, so one pixel at (2, 1) gives 2, 1, 2, 1. It spans the
    // differing pixels without being filled by them: the two corners count 2 pixels while their
    // box covers 6.
    const Case cases[] = {
        {"the same", Tiny(), 0, PixelBox{}},
        {"one pixel by one in blue", Changed(Tiny(), 2, 1), 1, PixelBox{2, 1, 2, 1}},
        {"two corners", Changed(Changed(Tiny(), 0, 1), 2, 0), 2, PixelBox{0, 0, 2, 1}},
        {"a middle column", Changed(Changed(Tiny(), 1, 0), 1, 1), 2, PixelBox{1, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const Difference difference = DifferenceOf(PictureOf(Tiny()), PictureOf(c.actual));
        EXPECT_EQ(difference.pixels, c.pixels) << c.what;
        EXPECT_EQ(difference.box.left, c.box.left) << c.what;
        EXPECT_EQ(difference.box.top, c.box.top) << c.what;
        EXPECT_EQ(difference.box.right, c.box.right) << c.what;
        EXPECT_EQ(difference.box.bottom, c.box.bottom) << c.what;
        EXPECT_FALSE(difference.sizesDiffer) << c.what;
    }
}

TEST(PictureDifference, AlphaAloneAndSizesAreDifferences) {
    Picture translucent = PictureOf(Tiny());
    // Index 4 is row 1, column 1 of a picture 3 wide (3 * 1 + 1). Its colour stays and its alpha
    // goes from 0xFF to 0, so a comparison of colours alone would find nothing.
    translucent.pixels[4] &= 0xFFFFFF00;
    const Difference alpha = DifferenceOf(PictureOf(Tiny()), translucent);
    EXPECT_EQ(alpha.pixels, 1);
    EXPECT_EQ(alpha.box.left, 1);
    EXPECT_EQ(alpha.box.top, 1);

    // A column more on the actual side, and one pixel changed in the shared part.
    Image wider(4, 2);
    for (std::int32_t y = 0; y < 2; ++y)
        for (std::int32_t x = 0; x < 3; ++x)
            wider.At(x, y) = Changed(Tiny(), 0, 0).At(x, y);
    // 3 pixels: the changed one at (0, 0), and (3, 0) and (3, 1), which the expected picture does
    // not reach. The box therefore runs over the larger width, to column 3.
    const Difference sizes = DifferenceOf(PictureOf(Tiny()), PictureOf(wider));
    EXPECT_TRUE(sizes.sizesDiffer);
    EXPECT_EQ(sizes.pixels, 3);
    EXPECT_EQ(sizes.box.left, 0);
    EXPECT_EQ(sizes.box.right, 3);
    EXPECT_EQ(sizes.box.bottom, 1);
}

TEST(DiffPicture, DimsTheExpectedPictureAndMarksTheDifferencesInMagenta) {
    // The one difference is at (2, 1). Elsewhere each channel of the expected picture is divided
    // by 3 and rounded down: 0x90, 0x60 and 0x70 give 0x30, 0x20 and 0x25, as 112 / 3 is 37.
    const Image diff = DiffPicture(PictureOf(Tiny()), PictureOf(Changed(Tiny(), 2, 1)));
    ASSERT_EQ(diff.width, 3);
    ASSERT_EQ(diff.height, 2);
    EXPECT_EQ(diff.At(0, 0), 0x302010u); // 0x906030 at a third
    EXPECT_EQ(diff.At(1, 1), 0x302025u); // 0x906070 at a third
    EXPECT_EQ(diff.At(2, 1), 0xFF00FFu);

    // Over both sizes: what only one picture has is a difference too.
    const Image taller = DiffPicture(PictureOf(Tiny()), PictureOf(Image(2, 3, 0x906030)));
    ASSERT_EQ(taller.width, 3);
    ASSERT_EQ(taller.height, 3);
    EXPECT_EQ(taller.At(0, 0), 0x302010u);
    EXPECT_EQ(taller.At(1, 0), 0xFF00FFu); // the colours differ
    EXPECT_EQ(taller.At(2, 0), 0xFF00FFu); // only expected has it
    EXPECT_EQ(taller.At(0, 2), 0xFF00FFu); // only actual has it
    EXPECT_EQ(taller.At(2, 2), 0xFF00FFu); // neither has it
}

TEST(PngReading, DecodesWhatTheHostWritesAndRefusesWhatIsNoPng) {
    const std::filesystem::path folder = FreshFolder("reading");
    Write(folder / "tiny.png", Tiny());
    const host::Result<Picture> tiny = ReadPng(folder / "tiny.png");
    ASSERT_TRUE(tiny) << tiny.error();
    EXPECT_EQ(tiny->pixels, PictureOf(Tiny()).pixels);

    std::ofstream(folder / "text.png") << "not a picture\n";
    std::ifstream whole(folder / "tiny.png", std::ios::binary);
    const std::string png(std::istreambuf_iterator<char>(whole), {});
    // The signature takes 8 bytes and the header chunk 25, so 40 bytes end 7 bytes into the next
    // chunk: the file still starts as a PNG and gets past the check that refuses text.png.
    std::ofstream(folder / "cut.png", std::ios::binary) << png.substr(0, 40);
    const struct {
        const char* file;
        std::string error;
    } cases[] = {
        {"missing.png",
         "cannot open compare_fixtures/reading/missing.png: No such file or directory"},
        {"", "cannot open compare_fixtures/reading/: it is a folder"},
        {"text.png", "compare_fixtures/reading/text.png is not a PNG picture"},
        {"cut.png", "compare_fixtures/reading/cut.png is a broken PNG: "},
    };
    for (const auto& c : cases) {
        const host::Result<Picture> read = ReadPng(folder / c.file);
        ASSERT_FALSE(read) << c.file;
        EXPECT_EQ(read.error().substr(0, c.error.size()), c.error) << c.file;
    }
}

// A writer that is kept writes picture after picture with the buffers of the one before:
// each must come out whole and as itself, whether it is larger or smaller than the last.
TEST(PngWriting, OneWriterWritesPicturesOfEverySizeInTurnAsThemselves) {
    const std::filesystem::path folder = FreshFolder("writing");
    // Many colours, so that the packed rows are long; the top byte is not a colour's.
    Image large(300, 200);
    // The sum is at most 23208852, far below 2^31, and the remainder is below 0x1000000, so the
    // colour never runs into the top byte 0xAB, which must not show in what is read back.
    for (std::int32_t y = 0; y < large.height; ++y)
        for (std::int32_t x = 0; x < large.width; ++x)
            large.At(x, y) =
                static_cast<host::Pixel>(0xAB000000 | (x * 7919 + y * 104729) % 0x1000000);
    Image wide(700, 1, 0x204060);
    wide.At(699, 0) = 0xFFFFFF;
    const Image tiny = Tiny(), dot(1, 1, 0x010203);
    const Image* const pictures[] = {&large, &wide, &tiny, &large, &dot};
    PngWriter writer;
    int n = 0;
    for (const Image* picture : pictures) {
        const std::filesystem::path path = folder / ("picture" + std::to_string(n++) + ".png");
        const host::Result<> written = writer.Write(path, *picture);
        ASSERT_TRUE(written) << written.error();
        const host::Result<Picture> read = ReadPng(path);
        ASSERT_TRUE(read) << path << ": " << read.error();
        EXPECT_EQ(read->width, picture->width) << path;
        EXPECT_EQ(read->pixels, PictureOf(*picture).pixels) << path;
    }
}

TEST(Comparison, FoldersPairedByNameWithADiffPictureForEachDifferingPair) {
    const std::filesystem::path expected = FreshFolder("expected"), actual = FreshFolder("actual"),
                                diff = FreshFolder("diff");
    Write(expected / "same.png", Tiny());
    Write(actual / "same.png", Tiny());
    Write(expected / "changed.png", Tiny());
    Write(actual / "changed.png", Changed(Tiny(), 1, 0));
    Write(expected / "resized.png", Tiny());
    Write(actual / "resized.png", Image(3, 3));
    Write(expected / "gone.png", Tiny());
    Write(actual / "new.PNG", Tiny());
    std::ofstream(actual / "notes.txt") << "not a picture, not compared\n";
    std::filesystem::create_directory(actual / "inner.png");
    // An earlier comparison's diff picture of a pair that is the same now, and a file of the
    // user's that is no PNG.
    Write(actual / "same.png", Changed(Tiny(), 0, 0));
    // The old diff picture has to come from a real comparison: one put there by hand would not be
    // listed as written by orbhost, and the comparison below would refuse the folder.
    ASSERT_EQ(Compare(expected / "same.png", actual / "same.png", diff)->status, CompareDiffers);
    ASSERT_TRUE(std::filesystem::exists(diff / "same.png"));
    Write(actual / "same.png", Tiny());
    std::ofstream(diff / "notes.txt") << "the user's\n";

    const host::Result<Comparison> comparison = Compare(expected, actual, diff);
    ASSERT_TRUE(comparison) << comparison.error();
    EXPECT_EQ(comparison->status, CompareDiffers);
    EXPECT_EQ(comparison->errors, std::vector<std::string>{});
    // In the order of the names, with no line for the pair that is the same. resized.png comes to
    // 9 pixels: the 6 shared ones differ in colour, and the 3 of the third row are in the actual
    // picture alone. A picture on one side alone counts among the 4 that differ.
    const std::vector<std::string> lines = {
        "changed.png: 1 pixel differs, within x 1 to 1, y 0 to 0; the diff picture is "
        "compare_fixtures/diff/changed.png",
        "gone.png: only in compare_fixtures/expected",
        "new.PNG: only in compare_fixtures/actual",
        "resized.png: sizes differ, 3 x 2 expected, 3 x 3 actual; 9 pixels differ, within x 0 to "
        "2, y 0 to 2; the diff picture is compare_fixtures/diff/resized.png",
        "orbhost: 4 of 5 pictures differ",
    };
    EXPECT_EQ(comparison->lines, lines);

    const host::Result<Picture> changed = ReadPng(diff / "changed.png");
    ASSERT_TRUE(changed) << changed.error();
    EXPECT_EQ(changed->At(1, 0), 0xFF00FFFFu);
    EXPECT_EQ(changed->At(0, 0), 0x302010FFu);
    const host::Result<Picture> resized = ReadPng(diff / "resized.png");
    ASSERT_TRUE(resized) << resized.error();
    EXPECT_EQ(resized->height, 3);
    // The pair is the same now, so its old diff picture is removed; left there, it would tell of a
    // difference that is gone.
    EXPECT_FALSE(std::filesystem::exists(diff / "same.png"));
    EXPECT_FALSE(std::filesystem::exists(diff / "gone.png"));
    EXPECT_FALSE(std::filesystem::exists(diff / "changed.png.part"));
    EXPECT_TRUE(std::filesystem::exists(diff / "notes.txt"));

    // Compared again, the diff pictures that it wrote are replaced.
    const host::Result<Comparison> again = Compare(expected, actual, diff);
    // The folder now holds diff pictures, and they do not count as the user's, since they are as
    // the first comparison left them.
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->lines, lines);
}

// The diff folder follows an output folder's rules: a PNG file there that no comparison
// wrote, or one that it wrote and the user changed since, refuses the comparison before
// anything is written or removed.
TEST(Comparison, TheDiffFolderHoldsNoPictureOfTheUsersThatItWouldTouch) {
    const std::filesystem::path expected = FreshFolder("mine_expected"),
                                actual = FreshFolder("mine_actual");
    Write(expected / "a.png", Tiny());
    Write(actual / "a.png", Changed(Tiny(), 0, 0));
    Write(expected / "b.png", Tiny());
    Write(actual / "b.png", Tiny());
    const auto user = [](const std::filesystem::path& folder, const char* name) {
        Write(folder / name, Tiny());
    };
    // Compares first, which leaves a.png and the list of what was written, then adds bytes at the
    // end, so that the file is listed but no longer as it is. The folders are spelled out because
    // the lambda must capture nothing: the table keeps it as a plain function pointer.
    const auto changed = [](const std::filesystem::path& folder, const char* name) {
        ASSERT_TRUE(
            Compare("compare_fixtures/mine_expected", "compare_fixtures/mine_actual", folder));
        std::ofstream(folder / name, std::ios::app) << "the user's";
    };
    const struct {
        const char* name;
        void (*make)(const std::filesystem::path&, const char*);
        bool folders;
        const char* what;
    } cases[] = {
        {"a.png", user, true, "the user's, of a differing pair's name"},
        {"b.png", user, true, "the user's, of a pair's that is the same"},
        {"other.png", user, true, "the user's, of no pair's name"},
        {"a.png", user, false, "the user's, of the one pair's name"},
        {"a.png", changed, true, "a diff picture that the user changed"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path diff = FreshFolder("mine_diff");
        c.make(diff, c.name);
        const std::string before = Contents(diff / c.name);
        const auto [status, said] =
            c.folders ? Outcome(Compare(expected, actual, diff))
                      : Outcome(Compare(expected / "a.png", actual / "a.png", diff));
        EXPECT_EQ(status, CompareBadInput) << c.what;
        EXPECT_EQ(said,
                  "compare_fixtures/mine_diff/" + std::string(c.name) +
                      " was not written by orbhost (compare_fixtures/mine_diff/.orbhost.diffs "
                      "does not list it as it is); move it away or choose another folder "
                      "with --diff")
            << c.what;
        EXPECT_EQ(Contents(diff / c.name), before) << c.what;
    }
}

// Pictures are paired by name as the file system compares names: on Windows, names that
// differ only in case are one.
TEST(PicturePairing, PairsNamesAsTheFileSystemComparesThem) {
    const std::filesystem::path expected = FreshFolder("cased_expected"),
                                actual = FreshFolder("cased_actual");
    Write(expected / "frame.png", Tiny());
    Write(actual / "FRAME.PNG", Tiny());
    const host::Result<Pairing> pairing = PairPictures(expected, actual);
    ASSERT_TRUE(pairing) << pairing.error();
#if defined(_WIN32)
    ASSERT_EQ(pairing->pairs.size(), 1u);
    EXPECT_EQ(pairing->pairs[0].name, "FRAME.PNG");
    EXPECT_EQ(pairing->pairs[0].expected, expected / "frame.png");
    EXPECT_EQ(pairing->pairs[0].actual, actual / "FRAME.PNG");
#else
    // Upper case sorts before lower: the first pair is FRAME.PNG, which has no expected file, and
    // the second is frame.png, which has no actual one. An empty path stands for the side that is
    // not there.
    ASSERT_EQ(pairing->pairs.size(), 2u);
    EXPECT_TRUE(pairing->pairs[0].expected.empty());
    EXPECT_TRUE(pairing->pairs[1].actual.empty());
#endif
}

TEST(Comparison, TheSamePicturesAndBadInput) {
    const std::filesystem::path expected = FreshFolder("good"), other = FreshFolder("other"),
                                bad = FreshFolder("bad");
    Write(expected / "a.png", Tiny());
    Write(other / "a.png", Tiny());
    Write(bad / "a.png", Tiny());
    std::ofstream(bad / "b.png") << "text";
    Write(expected / "b.png", Tiny());
    Write(other / "b.png", Changed(Tiny(), 0, 0));
    // Needs the parent folder, which the calls of FreshFolder above have made.
    std::ofstream("compare_fixtures/a_file") << "a file where the diff folder would be";

    // An empty diff path asks for no diff pictures. In the folder bad, a.png is the same and b.png
    // cannot be read, and the error decides the outcome. A diff folder may be neither a compared
    // folder nor the folder that a compared file lies in.
    const struct {
        std::filesystem::path expected, actual, diff;
        int status;
        std::string first; // the first error, or else the first line
    } cases[] = {
        {expected / "a.png", other / "a.png", "", CompareSame,
         "orbhost: every pixel the same in 1 picture"},
        {expected / "a.png", other / "a.png", "compare_fixtures/unmade", CompareSame,
         "orbhost: every pixel the same in 1 picture"},
        {expected, bad, "", CompareBadInput, "compare_fixtures/bad/b.png is not a PNG picture"},
        {expected, "compare_fixtures/none", "", CompareBadInput,
         "cannot open compare_fixtures/none: No such file or directory"},
        {expected / "a.png", other, "", CompareBadInput,
         "cannot compare a folder with a file: compare_fixtures/good/a.png is a file, "
         "compare_fixtures/other a folder"},
        {expected, other, other, CompareBadInput,
         "--diff compare_fixtures/other is the folder compare_fixtures/other, whose pictures "
         "the diff pictures would overwrite; choose another folder"},
        {expected / "a.png", other / "a.png", expected, CompareBadInput,
         "--diff compare_fixtures/good is the folder of compare_fixtures/good/a.png, whose "
         "pictures the diff pictures would overwrite; choose another folder"},
        {expected, other, "compare_fixtures/a_file", CompareBadInput,
         "cannot use compare_fixtures/a_file for the diff pictures: it is no folder"},
        {expected, other, "compare_fixtures/a_file/diff", CompareBadInput,
         "cannot make the folder compare_fixtures/a_file/diff: "},
    };
    for (const auto& c : cases) {
        const auto [status, said] = Outcome(Compare(c.expected, c.actual, c.diff));
        const std::string what = c.expected.generic_string() + " " + c.actual.generic_string();
        EXPECT_EQ(status, c.status) << what;
        // The message for a folder that cannot be made goes on after its colon with a reason that
        // is left open here, so texts are compared up to the expected length.
        EXPECT_EQ(said.substr(0, c.first.size()), c.first) << what;
    }
    // Nothing differed in that case, so the folder asked for was never made.
    EXPECT_FALSE(std::filesystem::exists("compare_fixtures/unmade"));
}

// The watcher, which the report page is written from, is handed every pair once in the
// pairing's order, with the pictures that were read and the difference where both were.
TEST(Comparison, HandsTheWatcherEveryPairWithWhatWasFound) {
    const std::filesystem::path expected = FreshFolder("watched_expected");
    const std::filesystem::path actual = FreshFolder("watched_actual");
    Write(expected / "a_same.png", Tiny());
    Write(actual / "a_same.png", Tiny());
    Write(expected / "b_changed.png", Tiny());
    Write(actual / "b_changed.png", Changed(Tiny(), 1, 1));
    Write(expected / "c_gone.png", Tiny());
    Write(expected / "d_broken.png", Tiny());
    std::ofstream(actual / "d_broken.png") << "no picture";

    // Pictures are noted as handed over or not. c_gone.png has no actual file and d_broken.png has
    // one that could not be read, yet the watcher sees both the same way: no actual picture and no
    // difference.
    struct Seen {
        std::string name;
        bool expected, actual;
        std::int64_t pixels; // -1: no difference handed
        bool line;
    };
    std::vector<Seen> seen;
    const host::Result<Comparison> comparison =
        Compare(expected, actual, "", [&seen](const PairFinding& finding) {
            seen.push_back(
                Seen{finding.pair.name, finding.expected != nullptr, finding.actual != nullptr,
                     finding.difference ? finding.difference->pixels : -1, !finding.line.empty()});
        });
    ASSERT_TRUE(comparison) << comparison.error();
    // 0 pixels means compared and found the same, -1 not compared at all. The one pair without a
    // line is the one that is the same.
    const Seen wanted[] = {
        {"a_same.png", true, true, 0, false},
        {"b_changed.png", true, true, 1, true},
        {"c_gone.png", true, false, -1, true},
        {"d_broken.png", true, false, -1, true},
    };
    ASSERT_EQ(seen.size(), std::size(wanted));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].name, wanted[i].name);
        EXPECT_EQ(seen[i].expected, wanted[i].expected) << wanted[i].name;
        EXPECT_EQ(seen[i].actual, wanted[i].actual) << wanted[i].name;
        EXPECT_EQ(seen[i].pixels, wanted[i].pixels) << wanted[i].name;
        EXPECT_EQ(seen[i].line, wanted[i].line) << wanted[i].name;
    }
    // The watcher changes nothing of the comparison's own outcome.
    EXPECT_EQ(comparison->status, CompareBadInput);
}
