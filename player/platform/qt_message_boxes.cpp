/*
 * Shows a modal Qt message box for a Windows-style style word: its answers become standard
 * buttons, its icon bits pick the icon, and the clicked button is mapped back to its answer id.
 */
#include "qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tessaly::platform {
namespace {

// Every answer not named here becomes the No button.
QMessageBox::StandardButton buttonFor(int answer) {
  switch (answer) {
    case IDOK:
      return QMessageBox::Ok;
    case IDCANCEL:
      return QMessageBox::Cancel;
    case IDABORT:
      return QMessageBox::Abort;
    case IDRETRY:
      return QMessageBox::Retry;
    case IDIGNORE:
      return QMessageBox::Ignore;
    case IDYES:
      return QMessageBox::Yes;
    default:
      return QMessageBox::No;
  }
}

QMessageBox::Icon iconFor(std::uint32_t style) {
  // Masking keeps the other style bits out of the match; an unknown icon value shows no icon.
  switch (style & kMessageBoxIconMask) {
    case MB_ICONERROR:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// What closing the box without a button means: its Cancel, or its only button, or the last.
int answerOnClose(const std::vector<int>& answers) {
  for (int answer : answers) {
    if (answer == IDCANCEL) return answer;
  }
  return answers.size() == 1 ? answers.front() : answers.back();
}

}  // namespace

int QtMessageBoxes::show(const QString& text, const QString& title, std::uint32_t style) {
  std::vector<int> answers = messageBoxAnswers(style);

  // Windows line breaks become single newlines, and plain text format keeps markup-like text from
  // being rendered.
  QMessageBox box(iconFor(style), title, QString(text).replace(QStringLiteral("\r\n"), "\n"),
                  QMessageBox::NoButton, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  for (int answer : answers) box.addButton(buttonFor(answer));

  box.setDefaultButton(buttonFor(defaultAnswer(style)));
  const int closeAnswer = answerOnClose(answers);
  box.setEscapeButton(box.button(buttonFor(closeAnswer)));

  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  // The clicked button is matched against each answer's button; when no button was clicked, the
  // close answer is returned.
  for (int answer : answers) {
    if (clicked && clicked == box.button(buttonFor(answer))) return answer;
  }
  return closeAnswer;
}

}  // namespace tessaly::platform
