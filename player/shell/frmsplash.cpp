#include "frmsplash.h"

namespace tessaly::shell {

FrmSplash::FrmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Timer1(kShownMs) {
  setupUi(this);
  Timer1.setObjectName(QStringLiteral("Timer1"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);

  // The picture fills the window; the captions lie on it and let its clicks through.
  Image2->setGeometry(rect());
  for (QLabel* caption :
       {lblCompanyProduct, lblProductName, lblVersion, lblPlatform, lblWarning, lblCopyright})
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);

  Image2->onClick = [this] { Image2_Click(); };
  Timer1.onTimer = [this] { close(); };
  Timer1.setEnabled(true);
}

void FrmSplash::Image2_Click() {
  Timer1.setEnabled(false);
  close();
}

}  // namespace tessaly::shell
