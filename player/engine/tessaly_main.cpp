// Tessaly's start: the main window with the decoder control on it and the player over both, and
// a file named on the command line opened as if chosen with the File button.
#include <QApplication>
#include <QStringList>

#include "brindle_control.h"
#include "form1.h"
#include "platform.h"
#include "player.h"
#include "program_info.h"

int main(int argc, char** argv) {
  using namespace tessaly;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tessaly");

  shell::Form1 form;
  BrindleControl brindle;
  Player player(form, brindle);
  player.LoadWindow();
  player.pedal.UpdatePedalMode();
  form.show();

  if (!brindle.created()) {
    platform::platform().messageBoxes->show(
        "The voice decoder could not be loaded, so no file can be played.\r\n" +
            QString::fromStdString(brindle.creationError()),
        kProgramTitle, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  }
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) player.OpenPlayerFile(arguments.at(1).toStdString());
  return QApplication::exec();
}
