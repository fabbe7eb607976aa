// The outside view of a flight whose attitude holds: a steady bank or level cruise shows
// the same sky and ground frame after frame, which a copy of the view kept from an earlier
// frame gives for a fraction of painting it again.
#pragma once

#include "orbhost/screen/image.h"
#include "orbhost/screen/outside_view.h"
#include "orbhost/screen/screen_region.h"

#include <cstdint>
#include <optional>

namespace orbhost {

class KeptOutsideView {
  public:
    explicit KeptOutsideView(std::int32_t screenHeight) : view_(screenHeight) {}
    std::int32_t screenHeight() const { return view_.screenHeight(); }

    // Fills the part of region on the screen as OutsideView::Draw does, whatever the
    // screen held before: from the kept copy where the same attitude on a screen of the
    // same size has been painted there already, else painted afresh. A drawing that
    // repeats the attitude of the one before it is kept, so that a view that changes every
    // frame costs no copy.
    void Draw(Image& screen, double pitchDegrees, double rollDegrees, const ScreenRegion& region);
    // As Draw, on the screen of the last drawing, which has changed since only within the
    // areas that Overdrawn was told of: where the screen holds the kept copy in the part
    // asked for, only what was laid over it since is copied back.
    void DrawAgain(Image& screen, double pitchDegrees, double rollDegrees,
                   const ScreenRegion& region);
    // The caller has changed the screen's pixels within area since the last drawing.
    void Overdrawn(const Image& screen, const ScreenRegion& area);

  private:
    // A drawing: the attitude's bits, so that any angle, not a number too, compares as the
    // same view only with itself, the screen's size and the part drawn.
    struct Drawing {
        std::uint64_t pitch, roll;
        std::int32_t width, height;
        ScreenRegion area;
    };

    void Fill(Image& screen, double pitchDegrees, double rollDegrees, const ScreenRegion& region,
              bool again);

    OutsideView view_;
    std::optional<Drawing> last_; // the drawing before, kept or not
    std::optional<Drawing> kept_; // what keptView_ holds
    Image keptView_;
    // The part of the screen that held the kept copy after the last drawing, if it did,
    // and the box around everything laid over the screen since.
    std::optional<ScreenRegion> holdsKept_;
    ScreenRegion overdrawn_;
};

} // namespace orbhost
