// Tessaly's start: the main window with the decoder control on it, the player's handlers on its
// controls, and a file named on the command line opened as if chosen with the File button.
#include <QApplication>
#include <QStringList>

#include "adjustment_sliders.h"
#include "brindle_control.h"
#include "engine_state.h"
#include "file_opening.h"
#include "form1.h"
#include "main_window.h"
#include "number_text.h"
#include "pedal.h"
#include "platform.h"
#include "player_objects.h"
#include "program_info.h"
#include "transport.h"

namespace tessaly {
namespace {

constexpr int16_t kMinimumBufferCount = 2;

// What the window's load and the settings give the engine before any file is opened.
void LoadWindow(shell::Form1& form) {
  form.Text2(0).setText(QString::number(Brindle1().pmsrkhz()));
  const int16_t buffers = LenientInt16(form.Text16->text().toStdString());
  if (buffers < kMinimumBufferCount) form.Text16->setText(QString::number(kMinimumBufferCount));
  gBufferCount = LenientInt16(form.Text16->text().toStdString());
  gPitchOffset = static_cast<int16_t>(4 * form.Slider2->value());
  form.Text2(1).setText(QString::number(Brindle1().pmsrkhz()));
  SizeBufferTables(gBufferCount);
}

}  // namespace
}  // namespace tessaly

int main(int argc, char** argv) {
  using namespace tessaly;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tessaly");

  shell::Form1 form;
  BrindleControl brindle;
  SetPlayerObjects(&form, &brindle);
  InstallTransportHandlers();
  InstallSliderHandlers();
  InstallMainWindowHandlers();
  InstallPedalHandlers();
  LoadWindow(form);
  UpdatePedalMode();
  form.show();

  if (!brindle.created()) {
    platform::platform().messageBoxes->show(
        "The voice decoder could not be loaded, so no file can be played.\r\n" +
            QString::fromStdString(brindle.creationError()),
        kProgramTitle, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  }
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) OpenPlayerFile(arguments.at(1).toStdString());
  return QApplication::exec();
}
