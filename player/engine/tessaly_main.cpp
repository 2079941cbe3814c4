// Tessaly's start: the main window with the decoder control on it and the player over both.
// The player's start-up runs, then the file named on the command line is opened as if chosen
// with the File button, and the program lives in its window until that closes.
#include <QApplication>

#include "brindle_control.h"
#include "ending_requests.h"
#include "form1.h"
#include "media_player_bus.h"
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
  // A signal or the desktop session ending closes the window as its close box does, so the
  // settings are saved and the sound device let go.
  const platform::EndingRequests endingRequests([&form] { form.close(); });
  player.Main();
  // Another copy took this start's request: this one has closed its window and ends.
  if (form.isHidden()) return 0;

  if (!brindle.created()) {
    platform::platform().messageBoxes->show(
        "The voice decoder could not be loaded, so no file can be played.\r\n" +
            QString::fromStdString(brindle.creationError()),
        kProgramTitle, platform::MB_OK | platform::MB_ICONEXCLAMATION);
  }
  player.openCommandLineFile();
  // Media keys and the desktop's media controls; without a session bus the player works as
  // ever, and the log (when on) says why these are missing.
  const platform::MediaPlayerBus mediaPlayerBus(
      player.media, QDBusConnection::sessionBus(),
      [&player](const QString& why) { player.log.WriteLog({why.toStdString()}); });
  return QApplication::exec();
}
