// "About": the program's own identification, the system it runs on and the decoder control's
// version in one box, then the control's own about dialog, shown in a window of ours through
// the site the main window gives the control.
#include "brindle_control.h"
#include "control_host_site.h"
#include "form1.h"
#include "os_description.h"
#include "player.h"

namespace tessaly {
namespace {

constexpr const char* kAboutTitle = "KORVAN(tm) about";
constexpr const char* kSupportLine = "KORVAN(tm) support telephone: +1 555 0100";

}  // namespace

void Player::Command7_Click() {
  shell::Form1& form = Form1();
  pedal.SetPolling(false);
  if (form.Command4->isEnabled()) form.Command4->press();
  const std::string version = Brindle1().Version();
  int16_t platformCode = 0;
  const std::string system =
      GetOsDescription(services_.systemInformation->osVersion(), platformCode);
  // The control's version text ends in its own line feed; it is shown exactly as returned.
  services_.messageBoxes->show(form.Label3->text() + "\r\n" + QString::fromStdString(system) +
                                   "\r\nBrindle Version " + QString::fromStdString(version) +
                                   "\r\n" + kSupportLine + "\r\nFor information.",
                               kAboutTitle, platform::MB_OK | platform::MB_ICONINFORMATION);
  Brindle1().AboutBox();
  pedal.SetPolling(true);
}

void Player::installAboutBox() {
  Form1().Command7->onClick = [this] { Command7_Click(); };
  auto* site = new ControlHostSite(&Form1());
  Brindle1().setHostSite(site);
  site->release();
}

}  // namespace tessaly
