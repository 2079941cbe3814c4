// Where the main window's controls are when the window has a given size, learnt from the same
// Form1 built in this process on the offscreen platform: the layout, fonts and style are the
// program's own, so no position is guessed or written down.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace e2e {

struct Form1Layout {
  QRect play;        // Command3, in window coordinates
  QRect playerFile;  // Text1_3
  QImage image;      // the whole window as drawn here
};

// The controls a user clicks to choose a play mode and to play and stop, each on the page where
// it shows: the Settings tab, "Advance", the play modes and "Ok" of the advanced panel, the
// Player tab, Play and Stop.
struct PlayModeControls {
  QRect playerTab;
  QRect settingsTab;
  QRect advance;
  QRect modes[4];  // Option2: Normal, MinOnPlay Restore, MinOnPlay Only, Top Most
  QRect ok;
  QRect play;
  QRect stop;
};

// The player page's Rewind Seconds box (Text10) and volume slider (Slider1) and the window drawn
// with them holding the given values.
struct SecondsAndVolume {
  QRect rewindSeconds;
  QRect volume;
  QImage image;
};

// Lays out the window at `size` with `playerFile` in its file field and Play enabled, as the
// program shows a file it has opened, with the Player page in front.
// Returns nothing when the window cannot take that size.
std::optional<Form1Layout> LayOutForm1(QSize size, const QString& playerFile);

std::optional<SecondsAndVolume> LayOutSecondsAndVolume(QSize size, const QString& rewindSeconds,
                                                       int volume);

// Where the play-mode controls are in a window of `size`; nothing when it cannot take that size.
std::optional<PlayModeControls> LayOutPlayModeControls(QSize size);

}  // namespace e2e
