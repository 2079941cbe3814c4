#include "form1_layout.h"

#include <QApplication>

#include "form1.h"

namespace e2e {
namespace {

QRect GeometryInWindow(const QWidget& window, const QWidget& control) {
  return QRect(control.mapTo(&window, QPoint(0, 0)), control.size());
}

}  // namespace

std::optional<Form1Layout> LayOutForm1(QSize size, const QString& playerFile) {
  tessaly::shell::Form1 form;
  form.Text1_3->setText(playerFile);
  form.Command3->setEnabled(true);  // as it is once a file is open; designed disabled
  form.resize(size);
  form.show();
  QApplication::processEvents();
  if (form.size() != size || !form.Frame1_0->isVisible()) return std::nullopt;
  return Form1Layout{.play = GeometryInWindow(form, *form.Command3),
                     .playerFile = GeometryInWindow(form, *form.Text1_3),
                     .image = form.grab().toImage()};
}

}  // namespace e2e
