#include "tab_strip.h"

#include <string>

#include "handler.h"

namespace tessaly::shell {

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {
  connect(this, &QTabBar::currentChanged, this, [this](int index) {
    if (index >= 0) runHandler(onClick, index + 1);
  });
  // A click on the selected tab changes nothing, so currentChanged stays silent: report it here.
  // A click on another tab is reported by currentChanged, which follows this signal.
  connect(this, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index >= 0 && index == currentIndex()) runHandler(onClick, index + 1);
  });
}

QStringList TabStrip::tabCaptions() const {
  QStringList captions;
  for (int index = 0; index < count(); ++index) captions << tabText(index);
  return captions;
}

void TabStrip::setTabCaptions(const QStringList& captions) {
  // Renaming keeps the selection; only tabs added or removed here can move it.
  const QSignalBlocker designing(this);
  while (count() > captions.size()) removeTab(count() - 1);
  for (int index = 0; index < captions.size(); ++index) {
    if (index < count()) {
      setTabText(index, captions[index]);
    } else {
      addTab(captions[index]);
    }
  }
  // A hidden tab bar does not tell its layout that its tabs changed, and a layout that has
  // asked for sizes already (a scrolling area's) would keep the strip as high as it was.
  updateGeometry();
}

void TabStrip::selectTab(int position) {
  if (position < 1 || position > count()) {
    throw InvalidPropertyValue(objectName().toStdString() + ": no tab at position " +
                               std::to_string(position));
  }
  setCurrentIndex(position - 1);
}

}  // namespace tessaly::shell
