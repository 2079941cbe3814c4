// Scripted message boxes that let a test act while a box is up, as a user does before answering:
// hold a pedal down, or note what the player has done by the time it asks.
#pragma once

#include <functional>

#include "scripted_services.h"

namespace tessaly::platform {

class ObservedMessageBoxes : public ScriptedMessageBoxes {
 public:
  int show(const QString& text, const QString& title, std::uint32_t style) override {
    if (onShow) onShow(title);
    return ScriptedMessageBoxes::show(text, title, style);
  }

  std::function<void(const QString& title)> onShow;
};

}  // namespace tessaly::platform
