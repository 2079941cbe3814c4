/*
 * Tests the Qt message boxes, file dialogs and mouse pointer. A modal dialog blocks inside the
 * call under test, so each test queues a zero-delay timer before that call. The timer fires inside
 * the dialog's own event loop, finds the active modal widget, records what it shows and answers
 * it. The message box cases check that Windows-style MB_ style flags become Qt icons, buttons and
 * default buttons, and that the answer comes back as the matching ID value.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "qt_file_dialogs.h"
#include "qt_message_boxes.h"
#include "qt_mouse_pointer.h"
#include "temp_folder.h"

namespace tessaly::platform {
namespace {

// Answers the next message box that opens, as a user would, and notes what it showed.
struct BoxAnswer {
  QMessageBox::StandardButton click = QMessageBox::NoButton;  // none: press Escape
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// The lambda captures the answer by reference, so the answer must outlive the next show call. The
// timer only runs once the modal box's event loop spins.
void answerNextBox(BoxAnswer& answer) {
  QTimer::singleShot(0, [&answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    answer.text = box->text();
    answer.title = box->windowTitle();
    answer.icon = box->icon();
    answer.buttons = box->standardButtons();
    // When the box has no default button, defaultButton keeps its NoButton value.
    if (box->defaultButton()) answer.defaultButton = box->standardButton(box->defaultButton());
    if (answer.click == QMessageBox::NoButton) {
      box->reject();  // what Escape or the close box does
    } else {
      box->button(answer.click)->click();
    }
  });
}

TEST(QtMessageBoxesTest, ShowsTheStyleAndReturnsTheAnswer) {
  struct Case {
    std::uint32_t style;
    QMessageBox::StandardButton click;
    int expected;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
  };
  // For example, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2 expects a Question icon, Yes and No
  // buttons and No as the default, and clicking Yes gives IDYES. Rejecting the box gives IDOK
  // under MB_OK, IDNO under MB_YESNO and IDCANCEL when Cancel is present.
  const std::vector<Case> cases = {
      {MB_OK | MB_ICONINFORMATION, QMessageBox::Ok, IDOK, QMessageBox::Information, QMessageBox::Ok,
       QMessageBox::Ok},
      {MB_OK | MB_ICONEXCLAMATION, QMessageBox::NoButton, IDOK, QMessageBox::Warning,
       QMessageBox::Ok, QMessageBox::Ok},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, QMessageBox::Yes, IDYES, QMessageBox::Question,
       QMessageBox::Yes | QMessageBox::No, QMessageBox::No},
      {MB_YESNO, QMessageBox::NoButton, IDNO, QMessageBox::NoIcon,
       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
      {MB_YESNOCANCEL | MB_ICONERROR, QMessageBox::NoButton, IDCANCEL, QMessageBox::Critical,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes},
      {MB_OKCANCEL | MB_DEFBUTTON2, QMessageBox::Ok, IDOK, QMessageBox::NoIcon,
       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel},
      {MB_RETRYCANCEL, QMessageBox::Retry, IDRETRY, QMessageBox::NoIcon,
       QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry},
  };
  QtMessageBoxes boxes;
  for (const Case& c : cases) {
    BoxAnswer answer;
    answer.click = c.click;
    answerNextBox(answer);
    // The \r\n in the input is expected back as \n, and the <b> tag is expected unchanged in the
    // box text. The style is streamed in hex so a failing case can be identified.
    EXPECT_EQ(boxes.show("Line one.\r\n<b>Line two</b>", "Title", c.style), c.expected)
        << std::hex << c.style;
    EXPECT_EQ(answer.text, "Line one.\n<b>Line two</b>");
    EXPECT_EQ(answer.title, "Title");
    EXPECT_EQ(answer.icon, c.icon) << std::hex << c.style;
    EXPECT_EQ(answer.buttons, c.buttons) << std::hex << c.style;
    EXPECT_EQ(answer.defaultButton, c.defaultButton) << std::hex << c.style;
  }
}

TEST(QtFileDialogsTest, TurnsPlayerFiltersIntoQtNameFilters) {
  struct Case {
    QString filter;
    QStringList expected;
  };
  // Filters come as description and pattern pairs separated by |. Here *.* becomes *, a space is
  // added before the parenthesis, and patterns split by ; are joined with spaces. A description
  // with an empty pattern or no pattern at all gives no filter.
  const std::vector<Case> cases = {
      {"All Files (*.*)|*.*|Tessaly Files(*.vox)|*.vox",
       {"All Files (*)", "Tessaly Files (*.vox)"}},
      {"Voice|*.vox; *.v", {"Voice (*.vox *.v)"}},
      {"Broken|", {}},
      {"No patterns", {}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toQtNameFilters(c.filter), c.expected) << c.filter.toStdString();
}

TEST(QtFileDialogsTest, OpensWhereAskedWithTheChosenFilterAndReturnsThePick) {
  testing_support::TempFolder folder;
  const QString voice = QString::fromStdString(folder.file("message.vox"));
  testing_support::WriteBytes(voice.toStdString(), {1, 2, 3});
  // Index 2 picks the second pair, so the index counts from one, and the dialog must open on
  // Tessaly Files (*.vox).
  const OpenFileRequest request{QString::fromStdString(folder.path().string()),
                                "All Files (*.*)|*.*|Tessaly Files(*.vox)|*.vox", 2, "Open"};
  QtFileDialogs dialogs;

  // The same request runs twice: accepted with the written file selected, and rejected, in which
  // case chooseFileToOpen must return nullopt.
  for (bool accept : {true, false}) {
    QString title, directory, filter;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      title = dialog->windowTitle();
      directory = dialog->directory().absolutePath();
      filter = dialog->selectedNameFilter();
      if (accept) {
        dialog->selectFile(voice);
        static_cast<QDialog*>(dialog)->accept();  // as the Open button does
      } else {
        dialog->reject();
      }
    });
    const std::optional<QString> chosen = dialogs.chooseFileToOpen(request);
    EXPECT_EQ(title, "Open");
    EXPECT_EQ(directory, request.initialFolder);
    EXPECT_EQ(filter, "Tessaly Files (*.vox)");
    EXPECT_EQ(chosen, accept ? std::optional<QString>(voice) : std::nullopt);
  }
}

TEST(QtMousePointerTest, BusyTwiceIsUndoneByOneReturnToNormal) {
  QtMousePointer pointer;
  pointer.setShape(PointerShape::kBusy);
  pointer.setShape(PointerShape::kBusy);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // One return to normal must clear the override cursor even after two busy calls, so busy calls
  // do not stack overrides. A further normal call must leave the shape normal.
  pointer.setShape(PointerShape::kNormal);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  pointer.setShape(PointerShape::kNormal);
  EXPECT_EQ(pointer.shape(), PointerShape::kNormal);
}

}  // namespace
}  // namespace tessaly::platform
