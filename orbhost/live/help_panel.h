// The live window's key help: a panel that the host lays over a copy of the screen before
// showing it, so that neither the plug-in's frame, the screenshot nor the recording has it.
#pragma once

#include "formats/font_file.h"
#include "orbhost/live/live_window.h"
#include "orbhost/screen/image.h"

#include <vector>

namespace orbhost {

// The host's font that the panel is written in, in the font folder.
constexpr const char* HelpFontFile = "FTASCI10.RAW";

// The lines of the panel, one key a line.
const std::vector<const char*>& HelpLines();

// Whether F1, pressed among inputs, turns the panel on where it was off and off where it was
// on: true for each odd count of presses.
bool TogglesHelp(const std::vector<WindowInput>& inputs);

// Lays the panel over shown, centred and clipped to it, its text in font.
void DrawHelpPanel(Image& shown, const Font& font);

} // namespace orbhost
