// The main window's own behaviour: switching pages, the advanced settings panel, the play modes
// that keep the window on top or minimise it while playing, the web link, and the close
// sequence that lets go of every playback resource.
#pragma once

#include <cstdint>

namespace tessaly {

extern int16_t mCurrentFrame;  // the page shown, 0..3
extern int16_t mTopMost;       // a play mode has made the window top-most

void TabStrip1_Click(int position);
void Command10_Click();  // "Advance" and "Ok": swap the settings page and the advanced panel
void Label4_Click();

// On every Play, after playback has started.
void ApplyPlayMode();
// When playback stops: "MinOnPlay Restore" brings the window back.
void RestoreAfterPlay();

// Runs whenever the main window is about to close; never cancels the close.
void Form1_QueryUnload();

void InstallMainWindowHandlers();
void ResetMainWindowState();  // for tests

}  // namespace tessaly
