// A modal message dialog that a control on the main window describes and the window shows for
// it: a title, a font, one text and one button that closes it.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

class QLabel;
class QPushButton;

namespace tessaly::shell {

class ControlDialog : public QDialog {
  Q_OBJECT

 public:
  ControlDialog(const QString& title, const QFont& font, const QString& text,
                const QString& buttonText, QWidget* parent = nullptr);

  QLabel* textLabel() const { return text_; }
  QPushButton* button() const { return button_; }

 private:
  QLabel* text_;
  QPushButton* button_;
};

}  // namespace tessaly::shell
