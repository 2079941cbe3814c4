// The main window. Its design (captions, tool tips, ranges, designed values and visibility) lives
// in form1.ui; every control keeps its name, so code reaches a single control by that name
// (Command3->press(), Slider4->value()) and a control array by index (Command5(1).press(),
// Option1(n).setValue(true), Option1.ubound()).
//
// Visibility as the player's code means it is the control's own flag: read it with
// !control->isHidden(). isVisible() also depends on the page and the window being shown.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

#include "check_box.h"
#include "click_label.h"
#include "command_button.h"
#include "control_array.h"
#include "form_timer.h"
#include "option_button.h"
#include "slider.h"
#include "tab_strip.h"
#include "text_box.h"
#include "ui_form1.h"

namespace tessaly::shell {

class Form1 : public QWidget, public Ui::Form1 {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);

  // Control arrays.
  ControlArray<QFrame> Frame1;            // the pages, in tab order
  ControlArray<CommandButton> Command5;   // Rewind, Forward
  ControlArray<CommandButton> Command6;   // File on the Player, Converter and Debug pages
  ControlArray<CommandButton> Command10;  // Advance, Ok
  ControlArray<TextBox> Text1;            // converter in/out, header file, player file,
                                          // default folder, file mask
  ControlArray<TextBox> Text2;            // source rate on the Converter and Player pages
  ControlArray<TextBox> Text17;           // hot keys: start, stop
  ControlArray<TextBox> Text18;           // pedal pairs: play, rewind, forward
  ControlArray<OptionButton> Option1;     // buffer size
  ControlArray<OptionButton> Option2;     // play mode
  ControlArray<QLabel> Label2;            // only element 3, the source rate's unit

  // The window's timers: display refresh, pedal and hot-key poll, forward pedal.
  FormTimer Timer1;
  FormTimer Timer2;
  FormTimer Timer3;

  // Raised whenever the window is about to close, whatever closes it; the close goes on.
  std::function<void()> onQueryUnload;
  // Raised with the local path of a file dropped on the window; other drops are refused.
  std::function<void(const QString&)> onDrop;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void applyLook();
};

}  // namespace tessaly::shell
