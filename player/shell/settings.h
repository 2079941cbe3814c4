// The settings store of the player: read once at start, written once when the window closes.
#pragma once

namespace tessaly {

// Writes the settings when "Save on Exit" is checked.
void SaveSettings();

}  // namespace tessaly
