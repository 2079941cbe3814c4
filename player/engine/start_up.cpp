// The player's start: Main builds the running program in a fixed order, and the window's load
// step that runs inside it. Each step runs on its own: one that fails (a log that cannot be
// opened, a control that does not answer) is passed over and the next one runs.
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>
#include <functional>

#include "brindle_control.h"
#include "control_version.h"
#include "form1.h"
#include "os_description.h"
#include "player.h"
#include "program_info.h"
#include "window_messages.h"

namespace tessaly {
namespace {

// The help is the README, installed with the program under share/doc/tessaly of its prefix
// (the program itself is in bin/): a plain text any desktop opens, where a man page would need
// a terminal.
constexpr const char* kHelpFileBesideProgram = "../share/doc/tessaly/README.md";

void RunStep(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    // Start-up goes on whatever one step ran into.
  }
}

}  // namespace

void Player::Main() {
  RunStep([this] {
    commandLine = ParseCommandLine(services_.systemInformation->commandLineArguments());
  });
  RunStep([this] {
    if (!commandLine.noSplash) showSplash();
  });
  RunStep([this] { Form1_Load(); });
  RunStep([this] { LoadSettings(); });
  RunStep([this] {
    int16_t platformCode = 0;
    osDescription_ = GetOsDescription(services_.systemInformation->osVersion(), platformCode);
    gIsWindowsNT = platformCode != 0 ? kTrue : kFalse;
  });
  RunStep([this] { decideLog(); });
  RunStep([this] { pedal.UpdatePedalMode(); });
  RunStep([this] { showMainWindow(); });
  RunStep([this] { checkControlVersion(); });
  RunStep([this] { checkDuplicateInstance(); });
  RunStep([this] { setHelpFile(); });
  RunStep([this] { warnOfLoggingMode(); });
  RunStep([this] {
    pedal.gPedalState.dwSize = platform::kJoyInfoExSize;
    pedal.gPedalState.dwFlags = platform::JOY_RETURNALL;
  });
}

void Player::Form1_Load() {
  shell::Form1& form = Form1();
  form.Text2(0).setText(QString::number(Brindle1().pmsrkhz()));
  // The pages and the advanced panel share the first page's place, and the tab strip decides
  // which one shows: whatever the design put elsewhere joins that place.
  QWidget& first = form.Frame1(0);
  auto* grid = qobject_cast<QGridLayout*>(first.parentWidget()->layout());
  if (grid == nullptr) return;
  int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
  grid->getItemPosition(grid->indexOf(&first), &row, &column, &rowSpan, &columnSpan);
  const auto stack = [&](QWidget& page) {
    grid->removeWidget(&page);
    grid->addWidget(&page, row, column, rowSpan, columnSpan);
  };
  for (int i = 1; i <= form.Frame1.ubound(); ++i) stack(form.Frame1(i));
  stack(*form.Frame2);
}

void Player::showSplash() {
  // A child of the main window, so that it goes with it however the program ends.
  frmSplash = new shell::FrmSplash(&Form1());
  frmSplash->lblVersion->setText(QString::fromStdString(" Version " + VersionText()));
  frmSplash->lblProductName->setText(kProgramTitle);
  frmSplash->lblCopyright->setText(kTrademarkNotice);
  frmSplash->lblWarning->setText(kProductName);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect place = frmSplash->geometry();
    place.moveCenter(screen->availableGeometry().center());
    frmSplash->move(place.topLeft());
  }
  frmSplash->show();
  platform::letPendingMessagesRun();  // mapped and drawn before the slower steps
  frmSplash->repaint();
}

void Player::closeSplash() {
  if (frmSplash) frmSplash->close();
}

void Player::decideLog() {
  if (Form1().Check5->value() <= 0 && !commandLine.logging) return;
  log.Open(logFilePath(),
           {services_.systemInformation->localDateTime(), commandLine.text, osDescription_});
}

void Player::showMainWindow() {
  shell::Form1& form = Form1();
  form.raise();
  platform::letPendingMessagesRun();
  form.show();
  // The splash stays above the window shown after it, also on a desktop that does not keep
  // top-most windows on top by itself.
  if (frmSplash) frmSplash->raise();
}

void Player::checkControlVersion() {
  const std::string found = FoundControlVersion(Brindle1().Version());
  log.WriteLog({std::string("Required OCX version is ") + kRequiredControlVersion});
  log.WriteLog({"Found OCX Version is " + found});
  if (IsAcceptableControlVersion(found)) return;
  closeSplash();
  services_.messageBoxes->show(
      QString::fromStdString(std::string("Program reports invalid OCX version.\r\nLooking for ") +
                             kRequiredControlVersion + " found " + found +
                             "\r\nPlease contact your Tessaly supplier for support.\r\n"),
      Form1().windowTitle() + " Invalid Version", platform::MB_OK | platform::MB_ICONERROR);
}

void Player::checkDuplicateInstance() {
  if (commandLine.multipleCopies) {
    log.WriteLog({"Checking for duplicate turned off."});
    return;
  }
  log.WriteLog({"Checking for duplicate instances."});
  platform::RunningCopy* runningCopy = services_.runningCopy;
  if (runningCopy == nullptr) return;  // a system without the service: every copy runs alone
  if (runningCopy->handOverToRunningCopy(commandLine.fileToOpen)) {
    log.WriteLog({"Duplicate found!"});
    // This copy's windows must no longer carry the title by which the running copy is known.
    Form1().setWindowTitle("... duplicate instance.");
    Form1().close();
    return;
  }
  runningCopy->onRequest([this](const std::string& file) { comeForwardAndOpen(file); });
}

void Player::setHelpFile() {
  const std::filesystem::path folder = services_.systemInformation->programFolder();
  helpFile = (folder / kHelpFileBesideProgram).lexically_normal().string();
}

void Player::warnOfLoggingMode() {
  if (!log.gLogOn) return;
  log.WriteLog({"Help files is " + helpFile});
  if (frmSplash) frmSplash->hide();
  services_.messageBoxes->show("Warning:  You are running in logging mode.", "Debug mode",
                               platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void Player::openCommandLineFile() {
  if (commandLine.fileToOpen.empty() || Form1().isHidden()) return;
  OpenPlayerFile(commandLine.fileToOpen);
}

void Player::comeForward() {
  shell::Form1& form = Form1();
  form.showNormal();
  form.raise();
  form.activateWindow();
}

void Player::comeForwardAndOpen(const std::string& file) {
  comeForward();
  if (!file.empty()) OpenPlayerFile(file);
}

}  // namespace tessaly
