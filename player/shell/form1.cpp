#include "form1.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QIcon>
#include <QMimeData>
#include <QSizePolicy>
#include <QStyle>

#include "handler.h"

namespace tessaly::shell {
namespace {

constexpr int kTimerIntervalMs = 100;

// A themed icon where the desktop has one, else the style's own.
QIcon themedIcon(const QWidget& widget, const char* themeName, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QString::fromLatin1(themeName), widget.style()->standardIcon(fallback));
}

// The first local file a drag carries, or an empty path when it carries none (web addresses,
// text, other programs' data).
QString droppedFile(const QMimeData* data) {
  if (data == nullptr) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return {};
}

// A hidden widget keeps its place in the layout, so showing it moves nothing around it.
void keepPlaceWhenHidden(QWidget& widget) {
  QSizePolicy policy = widget.sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  widget.setSizePolicy(policy);
}

}  // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent),
      Timer1(kTimerIntervalMs),
      Timer2(kTimerIntervalMs, QStringLiteral("JoyStick Timer")),
      Timer3(kTimerIntervalMs) {
  setupUi(this);
  Timer1.setObjectName(QStringLiteral("Timer1"));
  Timer2.setObjectName(QStringLiteral("Timer2"));
  Timer3.setObjectName(QStringLiteral("Timer3"));
  Frame1 = {"Frame1", {Frame1_0, Frame1_1, Frame1_2, Frame1_3}};
  Command5 = {"Command5", {Command5_0, Command5_1}};
  Command6 = {"Command6", {Command6_0, Command6_1, Command6_2}};
  Command10 = {"Command10", {Command10_0, Command10_1}};
  Text1 = {"Text1", {Text1_0, Text1_1, Text1_2, Text1_3, Text1_4, Text1_5}};
  Text2 = {"Text2", {Text2_0, Text2_1}};
  Text17 = {"Text17", {Text17_0, Text17_1}};
  Text18 = {"Text18", {Text18_0, Text18_1, Text18_2, Text18_3, Text18_4, Text18_5}};
  Option1 = {"Option1",
             {Option1_0, Option1_1, Option1_2, Option1_3, Option1_4, Option1_5, Option1_6}};
  Option2 = {"Option2", {Option2_0, Option2_1, Option2_2, Option2_3}};
  Label2 = {"Label2", {Label2_3}, 3};
  setAcceptDrops(true);
  applyLook();
}

void Form1::closeEvent(QCloseEvent* event) {
  runHandler(onQueryUnload);
  event->accept();
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
  const QString file = droppedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  runHandler(onDrop, file);
}

void Form1::applyLook() {
  Command3->setIcon(themedIcon(*this, "media-playback-start", QStyle::SP_MediaPlay));
  Command4->setIcon(themedIcon(*this, "media-playback-stop", QStyle::SP_MediaStop));
  Command5_0->setIcon(themedIcon(*this, "media-seek-backward", QStyle::SP_MediaSeekBackward));
  Command5_1->setIcon(themedIcon(*this, "media-seek-forward", QStyle::SP_MediaSeekForward));
  for (CommandButton* transport : {Command3, Command4, Command5_0, Command5_1}) {
    transport->setIconSize({24, 24});
  }
  Command6.forEach([this](int, CommandButton& file) {
    file.setIcon(themedIcon(*this, "document-open", QStyle::SP_DialogOpenButton));
  });

  // Times and numbers in figures of one width, so they do not jitter while playing.
  QFont figures = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  figures.setPointSizeF(font().pointSizeF() * 1.4);
  for (TextBox* time : {Text13, Text14}) {
    time->setFont(figures);
    time->setFocusPolicy(Qt::NoFocus);
    time->setFixedWidth(time->fontMetrics().horizontalAdvance(QStringLiteral(" 00:00:00 ")) + 16);
  }

  QFont readout = font();
  readout.setBold(true);
  readout.setPointSizeF(font().pointSizeF() * 1.6);
  Label5->setFont(readout);
  Label9->setStyleSheet(QStringLiteral("color: #b34700; font-weight: bold;"));

  QFont link = Label4->font();
  link.setUnderline(true);
  Label4->setFont(link);
  QPalette linkColors = Label4->palette();
  linkColors.setColor(QPalette::WindowText, palette().color(QPalette::Link));
  Label4->setPalette(linkColors);

  // Every page keeps its size while hidden, so the window fits the largest one and does not
  // change size when the tab changes.
  Frame1.forEach([](int, QFrame& page) { keepPlaceWhenHidden(page); });
  keepPlaceWhenHidden(*Frame2);
  keepPlaceWhenHidden(*Label5);
}

}  // namespace tessaly::shell
