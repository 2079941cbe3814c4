/*
 * Builds a real Form1 at a requested size, lets Qt lay it out, and reports where chosen controls
 * sit in window coordinates, together with a screenshot. Each function shows a fresh form and runs
 * QApplication::processEvents, so the resize and layout take effect before any geometry is read.
 * It returns nothing when the window did not take the size, or, for the first two functions, when
 * Frame1_0 is not visible. LayOutPlayModeControls also switches panels by hiding one frame and
 * showing the next, measuring each after the events run.
 */
#include "form1_layout.h"

#include <QApplication>

#include "form1.h"

namespace e2e {
namespace {

// mapTo adds up the offsets of every parent up to window: a control at (10, 5) inside a frame at
// (20, 30) lands at (30, 35).
QRect GeometryInWindow(const QWidget& window, const QWidget& control) {
  return QRect(control.mapTo(&window, QPoint(0, 0)), control.size());
}

// tabRect is relative to the tab bar, so only its top-left is mapped; the size carries over
// unchanged.
QRect TabInWindow(const tessaly::shell::Form1& form, int index) {
  return QRect(form.TabStrip1->mapTo(&form, form.TabStrip1->tabRect(index).topLeft()),
               form.TabStrip1->tabRect(index).size());
}

}  // namespace

std::optional<Form1Layout> LayOutForm1(QSize size, const QString& playerFile) {
  tessaly::shell::Form1 form;
  form.Text1_3->setText(playerFile);
  form.Command3->setEnabled(true);  // as it is once a file is open; designed disabled
  form.resize(size);
  form.show();
  QApplication::processEvents();
  // Geometry read from a window of another size, or with Frame1_0 hidden, would not describe the
  // requested layout.
  if (form.size() != size || !form.Frame1_0->isVisible()) return std::nullopt;
  return Form1Layout{.play = GeometryInWindow(form, *form.Command3),
                     .playerFile = GeometryInWindow(form, *form.Text1_3),
                     .image = form.grab().toImage()};
}

std::optional<SecondsAndVolume> LayOutSecondsAndVolume(QSize size, const QString& rewindSeconds,
                                                       int volume) {
  tessaly::shell::Form1 form;
  form.Text10->setText(rewindSeconds);
  form.Slider1->setValue(volume);
  form.resize(size);
  form.show();
  QApplication::processEvents();
  if (form.size() != size || !form.Frame1_0->isVisible()) return std::nullopt;
  return SecondsAndVolume{.rewindSeconds = GeometryInWindow(form, *form.Text10),
                          .volume = GeometryInWindow(form, *form.Slider1),
                          .image = form.grab().toImage()};
}

std::optional<PlayModeControls> LayOutPlayModeControls(QSize size) {
  tessaly::shell::Form1 form;
  form.resize(size);
  form.show();
  QApplication::processEvents();
  if (form.size() != size) return std::nullopt;
  PlayModeControls controls;
  controls.playerTab = TabInWindow(form, 0);
  // The last tab is taken as the settings tab.
  controls.settingsTab = TabInWindow(form, form.TabStrip1->count() - 1);
  controls.play = GeometryInWindow(form, *form.Command3);
  controls.stop = GeometryInWindow(form, *form.Command4);
  // The settings page, then the advanced panel in its place, as the window shows them.
  form.Frame1_0->hide();
  form.Frame1_3->show();
  QApplication::processEvents();
  controls.advance = GeometryInWindow(form, *form.Command10_0);
  form.Frame1_3->hide();
  form.Frame2->show();
  QApplication::processEvents();
  // The four mode options are measured on Frame2, after the advanced panel is hidden.
  const QWidget* modes[] = {form.Option2_0, form.Option2_1, form.Option2_2, form.Option2_3};
  for (int i = 0; i < 4; ++i) controls.modes[i] = GeometryInWindow(form, *modes[i]);
  controls.ok = GeometryInWindow(form, *form.Command10_1);
  return controls;
}

}  // namespace e2e
