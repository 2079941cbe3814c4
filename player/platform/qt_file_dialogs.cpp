/*
 * Turns a pipe-separated list of description and pattern pairs into Qt name filters, then shows a
 * modal open-file dialog with them and the requested filter selected.
 */
#include "qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QRegularExpression>

namespace tessaly::platform {

QStringList toQtNameFilters(const QString& filter) {
  static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList nameFilters;
  // Parts are walked in pairs; an odd last description with no patterns is dropped, so
  // "Text|*.txt|Extra" yields one filter.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (QString pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      pattern = pattern.trimmed();
      patterns << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
    }
    // A pair whose pattern part is empty or only semicolons yields no filter at all.
    if (patterns.isEmpty()) continue;
    // The description often repeats its patterns in brackets; Qt shows the ones we give it.
    QString description = QString(parts[i]).remove(trailingPatterns).trimmed();
    nameFilters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
  }
  return nameFilters;
}

std::optional<QString> QtFileDialogs::chooseFileToOpen(const OpenFileRequest& request) {
  QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  const QStringList nameFilters = toQtNameFilters(request.filter);
  if (!nameFilters.isEmpty()) {
    dialog.setNameFilters(nameFilters);
    // filterIndex counts from 1; 0 or a value past the list falls back to the first filter, e.g. 3
    // with two filters selects index 0.
    const int index = request.filterIndex >= 1 && request.filterIndex <= nameFilters.size()
                          ? request.filterIndex - 1
                          : 0;
    dialog.selectNameFilter(nameFilters[index]);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

}  // namespace tessaly::platform
