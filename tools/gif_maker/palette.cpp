/*
 * Collects the distinct colours of the frames, has libimagequant choose a palette for them, and
 * finds the nearest palette entry for any colour. ColourSet and PaletteMap both index tables by
 * the 24-bit key 0xRRGGBB, with bit tables that mark the colours already met. ColourSet is filled
 * from all frames before ChoosePalette runs, and the palette that comes out is what a PaletteMap
 * is built on.
 */
#include "palette.h"

#include <libimagequant.h>

#include <limits>

namespace gifmaker {

namespace {

constexpr std::size_t ColourCount = std::size_t{1} << 24;
// libimagequant's default, sRGB's: the frames are pictures of the screen as it is.
constexpr double ScreenGamma = 0.0;

} // namespace

// A bit for each of the 2^24 colours takes 2 MiB, however many frames are added.
ColourSet::ColourSet() : seen_(ColourCount / 8) {}

void ColourSet::Add(const std::vector<unsigned char>& rgb) {
    // Neighbours mostly share a colour: a pixel like the one before is passed over.
    std::uint32_t before = 0xFFFFFFFF;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const std::uint32_t key =
            std::uint32_t{rgb[i]} << 16 | std::uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
        // before starts above any 24-bit key, so the first pixel is always looked at.
        if (key == before)
            continue;
        before = key;
        // The key's low three bits choose the bit and the rest the byte: key 10 is bit 2 of byte
        // 1.
        const auto bit = static_cast<std::uint8_t>(1u << (key & 7));
        if ((seen_[key >> 3] & bit) != 0)
            continue;
        seen_[key >> 3] |= bit;
        colours_.push_back(Colour{rgb[i], rgb[i + 1], rgb[i + 2]});
    }
}

host::Result<std::vector<Colour>> ChoosePalette(const ColourSet& colours) {
    const std::unique_ptr<liq_attr, void (*)(liq_attr*)> attr(liq_attr_create(), liq_attr_destroy);
    if (!attr)
        return host::Failure{"libimagequant cannot start"};
    liq_set_max_colors(attr.get(), MostColours);
    // The least quality of 0 means that no palette is refused for being too far from the colours.
    liq_set_quality(attr.get(), 0, 100);
    const std::unique_ptr<liq_histogram, void (*)(liq_histogram*)> histogram(
        liq_histogram_create(attr.get()), liq_histogram_destroy);
    std::vector<liq_histogram_entry> entries;
    // Each colour is opaque and has a weight of 1, however often it was seen.
    for (const Colour& colour : colours.colours())
        entries.push_back(liq_histogram_entry{liq_color{colour.r, colour.g, colour.b, 255}, 1});
    // A missing histogram becomes an error code like the others: each step runs only if those
    // before it succeeded, and one test below reports the failure.
    liq_error failed = histogram ? LIQ_OK : LIQ_OUT_OF_MEMORY;
    if (failed == LIQ_OK)
        failed = liq_histogram_add_colors(histogram.get(), attr.get(), entries.data(),
                                          static_cast<int>(entries.size()), ScreenGamma);
    liq_result* result = nullptr;
    if (failed == LIQ_OK)
        failed = liq_histogram_quantize(histogram.get(), attr.get(), &result);
    if (failed != LIQ_OK)
        return host::Failure{"libimagequant cannot choose a palette (error " +
                             std::to_string(failed) + ")"};
    // The palette belongs to result, so its colours are copied out before result is destroyed.
    const liq_palette* chosen = liq_get_palette(result);
    std::vector<Colour> palette;
    for (unsigned i = 0; i < chosen->count; ++i)
        palette.push_back(Colour{chosen->entries[i].r, chosen->entries[i].g, chosen->entries[i].b});
    liq_result_destroy(result);
    if (palette.empty())
        return host::Failure{"libimagequant chose no colours"};
    return palette;
}

// index_ takes 16 MiB and known_ 2 MiB. known_ is needed because 0 in index_ is also a real
// palette index.
PaletteMap::PaletteMap(std::vector<Colour> palette)
    : palette_(std::move(palette)), index_(ColourCount), known_(ColourCount / 8) {}

std::uint8_t PaletteMap::IndexOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::uint32_t key = std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (key & 7));
    if ((known_[key >> 3] & bit) != 0)
        return index_[key];
    int best = 0;
    // The largest distance, 3 * 255 * 255 = 195075, fits an int easily. Only a smaller one
    // replaces the best, so a tie goes to the lower index: for red 10, entries with red 8 and 12
    // are both at 4, and the first is taken.
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const int dr = palette_[i].r - r, dg = palette_[i].g - g, db = palette_[i].b - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    known_[key >> 3] |= bit;
    // The index has to fit a byte, so a palette may have at most 256 entries; ChoosePalette keeps
    // well below that.
    index_[key] = static_cast<std::uint8_t>(best);
    return index_[key];
}

// Looks up every pixel, where MapRuns does so once a run; both give the same indices for the same
// frame.
std::vector<std::uint8_t> MapFrame(PaletteMap& map, const std::vector<unsigned char>& rgb) {
    std::vector<std::uint8_t> indices(rgb.size() / 3);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = map.IndexOf(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return indices;
}

} // namespace gifmaker
