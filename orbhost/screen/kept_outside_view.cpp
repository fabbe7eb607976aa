/*
 * Draws the outside view, or copies it from a kept picture when the same view returns. Fill copies
 * from keptView_ if kept_ matches in pitch, roll and screen size and covers the area; otherwise
 * view_ draws. A picture is kept only when a view is drawn twice in a row, so a view that keeps
 * changing costs no copying. Overdrawn gathers what was painted over the view since the last fill,
 * which lets DrawAgain restore just that part.
 */
#include "orbhost/screen/kept_outside_view.h"

#include <algorithm>
#include <bit>

namespace orbhost {

namespace {

void CopyArea(const Image& from, Image& to, const ScreenRegion& area) {
    const auto offset = [&from](std::int32_t y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(from.width);
    };
    for (std::int32_t y = area.y; y < area.y + area.height; ++y)
        std::copy_n(from.pixels.data() + offset(y) + area.x, area.width, &to.At(area.x, y));
}

bool Covers(const ScreenRegion& outer, const ScreenRegion& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The smallest box around both, each on the screen; an empty one adds nothing.
ScreenRegion Around(const ScreenRegion& a, const ScreenRegion& b) {
    // Without these tests an empty box's corner would still stretch the result towards it.
    if (a.width == 0 || a.height == 0)
        return b;
    if (b.width == 0 || b.height == 0)
        return a;
    const std::int32_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const std::int32_t right = std::max(a.x + a.width, b.x + b.width);
    const std::int32_t bottom = std::max(a.y + a.height, b.y + b.height);
    return ScreenRegion{left, top, right - left, bottom - top};
}

} // namespace

void KeptOutsideView::Draw(Image& screen, double pitchDegrees, double rollDegrees,
                           const ScreenRegion& region) {
    Fill(screen, pitchDegrees, rollDegrees, region, false);
}

// Relies on the caller that the screen still holds what the last fill left in the region, apart
// from areas passed to Overdrawn since; Fill cannot detect other changes.
void KeptOutsideView::DrawAgain(Image& screen, double pitchDegrees, double rollDegrees,
                                const ScreenRegion& region) {
    Fill(screen, pitchDegrees, rollDegrees, region, true);
}

void KeptOutsideView::Overdrawn(const Image& screen, const ScreenRegion& area) {
    // Separate areas grow into one box, which may take in untouched pixels; copying those again
    // does no harm.
    overdrawn_ = Around(overdrawn_, OnScreen(area, screen));
}

void KeptOutsideView::Fill(Image& screen, double pitchDegrees, double rollDegrees,
                           const ScreenRegion& region, bool again) {
    const ScreenRegion area = OnScreen(region, screen);
    const ScreenRegion overdrawn = Within(overdrawn_, area);
    // Read before the resets below, which make an early return leave no claim about what the
    // screen holds.
    const bool holdsKept = again && holdsKept_ == area;
    holdsKept_.reset();
    overdrawn_ = ScreenRegion{};
    if (area.width == 0 || screen.height != view_.screenHeight())
        return;
    // Angles are compared by their bits, so a NaN matches itself, while 0.0 and -0.0 count as
    // different views.
    const Drawing now{std::bit_cast<std::uint64_t>(pitchDegrees),
                      std::bit_cast<std::uint64_t>(rollDegrees), screen.width, screen.height, area};
    const auto sameView = [&now](const std::optional<Drawing>& other) {
        return other && other->pitch == now.pitch && other->roll == now.roll &&
               other->width == now.width && other->height == now.height;
    };
    if (sameView(kept_) && Covers(kept_->area, area)) {
        CopyArea(keptView_, screen, holdsKept ? overdrawn : area);
        holdsKept_ = area;
        last_ = now;
        return;
    }
    view_.Draw(screen, pitchDegrees, rollDegrees, area);
    // For one view filled three times, the first fill draws, the second draws and keeps a copy,
    // and the third only copies.
    if (sameView(last_)) {
        // A new size of screen is the one time a copy is made anew.
        if (keptView_.width != screen.width || keptView_.height != screen.height)
            keptView_ = Image(screen.width, screen.height);
        // The rest of keptView_ may hold older pixels, so kept_ records the area and Covers is
        // tested before any copy back.
        CopyArea(screen, keptView_, area);
        kept_ = now;
        holdsKept_ = area;
    }
    last_ = now;
}

} // namespace orbhost
