// The display's geometry in pixels of its own window, x to the right and y downwards from
// its top-left corner. Every fixed position of the layers derives from these.
#pragma once

#include <cstdint>

constexpr std::int32_t DisplayWidth = 400;
constexpr std::int32_t DisplayHeight = 200;

// The vertical centre line, and the row that StartHook makes the centre row.
constexpr std::int32_t CentreColumn = DisplayWidth / 2;
constexpr std::int32_t CentreRow = DisplayHeight / 2;

// The horizon's clip window: a square about the centre column.
constexpr std::int32_t ClipWidth = 200;
constexpr std::int32_t ClipHeight = 200;
constexpr std::int32_t ClipLeft = CentreColumn - ClipWidth / 2;
constexpr std::int32_t ClipRight = CentreColumn + ClipWidth / 2;

// The top row of the labels that stand on the centre line: the pitch scale's zero and the
// tapes' readouts.
constexpr std::int32_t LabelRow = CentreRow - 7;

// The close box in the top-right corner: a mouse event right of this column and above this
// row closes the display.
constexpr std::int32_t CloseBoxLeft = 380;
constexpr std::int32_t CloseBoxBottom = 37;
