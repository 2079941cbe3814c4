#include "write_log.h"

#include <cstdlib>

namespace tessaly {

int16_t gLogOn = 0;
std::FILE* gLogFile = nullptr;

LogItem::LogItem(int32_t number)
    : text_((number < 0 ? "-" : " ") + std::to_string(std::llabs(number)) + " ") {}

void WriteLog(std::initializer_list<LogItem> items) {
  if (!gLogOn || gLogFile == nullptr) return;
  std::string line;
  for (const LogItem& item : items) line += item.text();
  line += "\r\n";
  std::fwrite(line.data(), 1, line.size(), gLogFile);
  std::fflush(gLogFile);
}

}  // namespace tessaly
