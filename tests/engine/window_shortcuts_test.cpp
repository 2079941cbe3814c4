// Keys for a person at the window, while it has the focus.
#include <QApplication>
#include <QTest>

#include "engine_fixture.h"

namespace tessaly {
namespace {

class WindowShortcutsTest : public EngineTest {
 protected:
  WindowShortcutsTest() {
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  void ctrl(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &form, key, Qt::ControlModifier);
  }
};

TEST_F(WindowShortcutsTest, EachTransportButtonHasAKeyShownInItsTip) {
  EXPECT_EQ(form.Command3->toolTip(), " Play (Ctrl+P) ");
  EXPECT_EQ(form.Command4->toolTip(), " Stop (Ctrl+S) ");
  EXPECT_EQ(form.Command5(0).toolTip(), " Rewind (Ctrl+R) ");
  EXPECT_EQ(form.Command5(1).toolTip(), " Forward (Ctrl+F) ");
  EXPECT_EQ(form.Command6(0).toolTip(), " Open File (Ctrl+O) ");

  fakes.fileDialogs.choose(QString::fromStdString(voxFile(300 * 3000)));
  ctrl(Qt::Key_O);
  ASSERT_TRUE(form.Timer1.enabled());
  // A box with the focus leaves these keys to the window.
  form.Text2(1).setFocus();
  ctrl(Qt::Key_P);
  EXPECT_EQ(player.gPlaying, kTrue);
  ctrl(Qt::Key_S);
  EXPECT_EQ(player.gPlaying, kFalse);
  form.Text10->setText("5");
  form.Text11->setText("5");
  fakes.clock.setTimeOfDay(36000);
  brindle.zq_FilePosition(150 * 3000, 0);
  ctrl(Qt::Key_F);
  EXPECT_GT(player.gPosition, 150 * 3000 * 4);
  const int64_t forward = player.gPosition;
  ctrl(Qt::Key_R);
  EXPECT_LT(player.gPosition, forward);
}

TEST_F(WindowShortcutsTest, AKeyThatIsAlsoTheHotKeyActsOnce) {
  form.Text17(0).setText("80");  // P
  form.Text17(1).setText("80");
  form.Check3->setValue(shell::CheckBox::kChecked);
  open(voxFile(300 * 3000));
  // Ctrl+P at the window: the poll sees P go down as well, and it alone presses Play.
  ctrl(Qt::Key_P);
  fakes.keyState.press(80);
  EXPECT_EQ(player.gPlaying, kFalse);
  form.Timer2.tick();
  EXPECT_EQ(player.gPlaying, kTrue);
  // Without the poll running the window's key acts.
  form.Check3->setValue(shell::CheckBox::kUnchecked);
  stop();
  ctrl(Qt::Key_P);
  EXPECT_EQ(player.gPlaying, kTrue);
}

}  // namespace
}  // namespace tessaly
