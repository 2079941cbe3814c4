// The engine's view on the main window's Player page.
#pragma once

#include "player_view.h"

namespace tessaly {

namespace shell {
class Form1;
}

class Form1View : public PlayerView {
 public:
  explicit Form1View(shell::Form1& form) : form_(form) {}

  void showPosition(int percent, const std::string& elapsed) override;
  void showNoPosition() override;
  void showEnd() override;
  void showLength(const std::string& length) override;
  void showBufferTime(const std::string& time) override;
  void showSpeedAutoAdjusting(bool adjusting) override;

 private:
  shell::Form1& form_;
};

}  // namespace tessaly
