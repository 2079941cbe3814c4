/*
 * Checks LinuxSystemInformation against the running test process. The OS name must be Linux with a
 * non-empty release. The program folder must resolve to the same canonical directory as Qt's
 * application folder. The command-line arguments must equal Qt's with the program name left out.
 */
#include "linux_system_information.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace tessaly::platform {
namespace {

TEST(LinuxSystemInformation, AnswersForThisSystemAndThisProgram) {
  const LinuxSystemInformation system;
  const OsVersionData os = system.osVersion();
  EXPECT_EQ(os.name, "Linux");
  EXPECT_FALSE(os.release.empty());
  EXPECT_EQ(QDir(QString::fromStdString(system.programFolder())).canonicalPath(),
            QDir(QCoreApplication::applicationDirPath()).canonicalPath());
  const QStringList all = QCoreApplication::arguments();
  const std::vector<std::string> arguments = system.commandLineArguments();
  ASSERT_EQ(arguments.size(), static_cast<size_t>(all.size() - 1));
  for (size_t i = 0; i < arguments.size(); ++i)
    EXPECT_EQ(arguments[i], all.at(static_cast<qsizetype>(i + 1)).toStdString());
}

}  // namespace
}  // namespace tessaly::platform
