/*
 * Builds the dialog: an information icon aligned to the top beside the text, with the button alone
 * at the right below them. The button is the default and accepts the dialog.
 */
#include "control_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tessaly::shell {

ControlDialog::ControlDialog(const QString& title, const QFont& font, const QString& text,
                             const QString& buttonText, QWidget* parent)
    : QDialog(parent), text_(new QLabel(text, this)), button_(new QPushButton(buttonText, this)) {
  setObjectName(QStringLiteral("ControlDialog"));
  setWindowTitle(title);
  setFont(font);
  // A fixed box that only informs: no size grip, no help button in the title bar.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setSizeGripEnabled(false);

  auto* icon = new QLabel(this);
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize));
  // The text is shown as written, never read as rich text.
  text_->setTextFormat(Qt::PlainText);
  button_->setDefault(true);
  connect(button_, &QPushButton::clicked, this, &QDialog::accept);

  auto* message = new QHBoxLayout;
  message->addWidget(icon, 0, Qt::AlignTop);
  message->addWidget(text_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(button_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(message);
  layout->addLayout(buttons);
  // The dialog takes the size of its contents and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace tessaly::shell
