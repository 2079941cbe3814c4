/*
 * Declares the Qt implementation of the player's message box interface.
 */
#pragma once

#include "message_boxes.h"

namespace tessaly::platform {

class QtMessageBoxes : public MessageBoxes {
 public:
  int show(const QString& text, const QString& title, std::uint32_t style) override;
};

}  // namespace tessaly::platform
