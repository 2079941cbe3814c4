#include "write_log.h"

#include <cstdlib>

namespace tessaly {

LogItem::LogItem(int32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%c%lld ", number < 0 ? '-' : ' ', std::llabs(number));
  text_ = text;
}

void Log::WriteLog(std::initializer_list<LogItem> items) {
  if (!gLogOn || gLogFile == nullptr) return;
  std::string line;
  for (const LogItem& item : items) line += item.text();
  line += "\r\n";
  std::fwrite(line.data(), 1, line.size(), gLogFile);
  std::fflush(gLogFile);
}

void Log::Close() {
  if (gLogFile != nullptr) std::fclose(gLogFile);
  gLogFile = nullptr;
}

}  // namespace tessaly
