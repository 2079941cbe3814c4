// The tab strip over the window's pages. Its click handler gets the position (1 = first tab) of
// the selected tab: raised when the selection changes (mouse, keyboard or code) and when the user
// clicks the tab that is already selected.
#pragma once

#include <QStringList>
#include <QTabBar>
#include <functional>

namespace tessaly::shell {

class TabStrip : public QTabBar {
  Q_OBJECT
  // The tabs' captions, in order: lets the window's design list the tabs.
  Q_PROPERTY(QStringList tabCaptions READ tabCaptions WRITE setTabCaptions)

 public:
  explicit TabStrip(QWidget* parent = nullptr);

  QStringList tabCaptions() const;
  void setTabCaptions(const QStringList& captions);

  // Position of the selected tab, 1 to count(); 0 with no tabs.
  int selectedPosition() const { return currentIndex() + 1; }
  // Selects a tab by position; InvalidPropertyValue when there is no such tab.
  void selectTab(int position);

  std::function<void(int position)> onClick;
};

}  // namespace tessaly::shell
