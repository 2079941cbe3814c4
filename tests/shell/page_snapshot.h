// Renders the main window with one of its pages in front, as a user sees it after choosing
// that page (the Settings tab for the advanced panel).
#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "form1.h"

namespace tessaly::shell::testing {

struct PageView {
  QString name;   // file-name friendly: "player", "converter", ...
  int tab;        // tab position, 1 = first
  QWidget* page;  // the frame brought to the front
};

std::vector<PageView> pageViews(Form1& form);

// Shows `view` alone in the page area and grabs the whole window.
QImage renderPage(Form1& form, const PageView& view);

}  // namespace tessaly::shell::testing
