// Writes a PNG of the main window for each of its pages into the folder given, for the
// documentation: form1_snapshot FOLDER
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "form1.h"
#include "page_snapshot.h"

int main(int argc, char** argv) {
  // The offscreen platform lets the tool run without a display, but a platform already named in
  // the environment is kept; it must be set before QApplication is built.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: form1_snapshot FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  // An existing folder is used as it is; otherwise mkpath creates it along with any missing
  // parents, and failing that the tool exits with status 1.
  if (!folder.exists() && !QDir().mkpath(folder.path())) {
    std::fprintf(stderr, "form1_snapshot: cannot create %s\n", argv[1]);
    return 1;
  }
  tessaly::shell::Form1 form;
  // Each path is printed once its PNG is saved, so a failed save stops the run at that view and
  // leaves the files already written.
  for (const auto& view : tessaly::shell::testing::pageViews(form)) {
    const QString path = folder.filePath(QStringLiteral("form1-%1.png").arg(view.name));
    if (!tessaly::shell::testing::renderPage(form, view).save(path)) {
      std::fprintf(stderr, "form1_snapshot: cannot write %s\n", qPrintable(path));
      return 1;
    }
    std::printf("%s\n", qPrintable(path));
  }
  // The final line reports the window's size and its minimum size hint.
  std::printf("window %dx%d, smallest %dx%d\n", form.width(), form.height(),
              form.minimumSizeHint().width(), form.minimumSizeHint().height());
  return 0;
}
