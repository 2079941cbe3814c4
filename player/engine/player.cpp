#include "player.h"

#include "brindle_control.h"
#include "form1.h"
#include "form1_view.h"
#include "window_messages.h"

namespace tessaly {

Player::Player(shell::Form1& form, BrindleControl& brindle, const platform::Platform& services)
    : form_(form),
      brindle_(brindle),
      services_(services),
      view_(std::make_unique<Form1View>(form)),
      speedAutoAdjusting_(!form.Label9->isHidden()) {
  installTransportHandlers();
  installSliderHandlers();
  installMainWindowHandlers();
  installSettingsHandlers();
  installLogHandlers();
  installConverterHandlers();
  installAboutBox();
  pedal.InstallPedalHandlers();
  hotKeys.InstallHotKeyHandlers();
  installWindowShortcuts();
}

Player::~Player() {
  // No device may go on writing into the ring's memory, nor the window call a player that is
  // gone.
  ReleaseWaveDevice();
  delete gOldWindowProc;
  // The site shows its dialogs over this player's window; the control may outlive both.
  brindle_.setHostSite(nullptr);
}

void Player::SizeBufferTables(int16_t count) {
  const size_t size = count > 0 ? static_cast<size_t>(count) + 1 : 1;
  gWaveHeaders.assign(size, {});
  gBufferMemory.resize(size);
  gBufferPointers.resize(size, nullptr);
  writtenAudio_.size(count);
}

void Player::setSpeedAutoAdjusting(bool adjusting) {
  if (adjusting == speedAutoAdjusting_) return;
  speedAutoAdjusting_ = adjusting;
  view_->showSpeedAutoAdjusting(adjusting);
}

}  // namespace tessaly
