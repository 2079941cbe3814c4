/*
 * renderPage hides every Frame1 page and Frame2, shows the view's frame alone, selects its tab and
 * processes pending events before the grab. This lets one form be captured once per view, and the
 * advanced view reuses tab 4.
 */
#include "page_snapshot.h"

#include <QApplication>

namespace tessaly::shell::testing {

std::vector<PageView> pageViews(Form1& form) {
  return {{"player", 1, form.Frame1_0},
          {"converter", 2, form.Frame1_1},
          {"debug", 3, form.Frame1_2},
          {"settings", 4, form.Frame1_3},
          {"advanced", 4, form.Frame2}};
}

QImage renderPage(Form1& form, const PageView& view) {
  form.Frame1.forEach([](int, QFrame& page) { page.hide(); });
  form.Frame2->hide();
  view.page->show();
  form.TabStrip1->selectTab(view.tab);
  if (!form.isVisible()) form.show();
  QApplication::processEvents();
  return form.grab().toImage();
}

}  // namespace tessaly::shell::testing
