/*
 * Tests for opening a file by dropping it on the main window. A helper sends the window a
 * drag-enter event and then a drop event carrying a list of URLs. The tests check that a local
 * file in the list opens exactly as the File button would, and that a drop without one is refused
 * and leaves the open recording alone.
 */
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "engine_fixture.h"

namespace tessaly {
namespace {

// Sends the window a drag of `urls` entering and then dropping; true when both were accepted.
bool dragAndDrop(shell::Form1& form, const QList<QUrl>& urls) {
  // Both events point to this data object, so it has to outlive them, which holding it on the
  // stack here ensures.
  QMimeData data;
  data.setUrls(urls);
  const QPoint centre = form.rect().center();
  QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &enter);
  QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &drop);
  // Both events are sent even when the enter is refused, so a refused drop is also reported as
  // false.
  return enter.isAccepted() && drop.isAccepted();
}

// The list starts with a web URL and then the local file: the web one is skipped and the local one
// is opened.
TEST_F(EngineTest, ADroppedFileOpensAsTheFileButtonWould) {
  const std::string path = voxFile(6000);
  EXPECT_TRUE(dragAndDrop(form, {QUrl(QStringLiteral("https://example.com/a.vox")),
                                 QUrl::fromLocalFile(QString::fromStdString(path))}));
  EXPECT_EQ(form.Text1(3).text().toStdString(), path);
  EXPECT_TRUE(form.Timer1.enabled());
  // 6000 VOX bytes decode to 24000 PCM bytes, which shows the file was really opened.
  EXPECT_EQ(player.gDataLength, 24000);
}

TEST_F(EngineTest, DropsWithoutALocalFileAreRefusedAndChangeNothing) {
  open(voxFile(6000));
  const QString opened = form.Text1(3).text();
  // A list holding only a web URL, and an empty list.
  const QList<QUrl> drops[] = {{QUrl(QStringLiteral("https://example.com/other.vox"))}, {}};
  for (const QList<QUrl>& urls : drops) {
    EXPECT_FALSE(dragAndDrop(form, urls));
    EXPECT_EQ(form.Text1(3).text(), opened);
    EXPECT_EQ(player.gDataLength, 24000);
    EXPECT_TRUE(form.Timer1.enabled());
  }
}

}  // namespace
}  // namespace tessaly
