// The splash window shown while the player starts. It stays above other windows without
// taking the keyboard focus from whatever the typist is typing into, and goes by itself at its
// timer's first tick (1.5 s) or at once when its picture is clicked. It deletes itself when it
// closes, so a later splash is always a fresh one.
#pragma once

#include <QWidget>

#include "form_timer.h"
#include "ui_frmsplash.h"

namespace tessaly::shell {

class FrmSplash : public QWidget, public Ui::frmSplash {
  Q_OBJECT

 public:
  static constexpr int kShownMs = 1500;

  explicit FrmSplash(QWidget* parent = nullptr);

  FormTimer Timer1;

 private:
  void Image2_Click();
};

}  // namespace tessaly::shell
