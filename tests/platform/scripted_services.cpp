/*
 * Implements the call-answering fakes. Message boxes and file dialogs record each request, then
 * use the next lined-up answer or fall back to a default. The clock turns its millisecond count
 * into a time of day that wraps at midnight.
 */
#include "scripted_services.h"

#include <cmath>

namespace tessaly::platform {
namespace {

constexpr std::int64_t kMillisecondsPerDay = 24 * 60 * 60 * 1000;

}  // namespace

int ScriptedMessageBoxes::show(const QString& text, const QString& title, std::uint32_t style) {
  shown_.push_back({text, title, style});
  if (onShow) onShow(title);
  // With nothing lined up, the answer comes from the style's default button.
  if (answers_.empty()) return defaultAnswer(style);
  const Answer answer = answers_.front();
  answers_.pop_front();
  if (answer.whileShown) answer.whileShown();
  return answer.answer;
}

std::optional<QString> ScriptedFileDialogs::chooseFileToOpen(const OpenFileRequest& request) {
  requests_.push_back(request);
  if (choices_.empty()) return std::nullopt;
  const QString choice = choices_.front();
  choices_.pop_front();
  // A null entry is a cancel; choose() turns a null path into an empty one, so that only cancel()
  // produces a null.
  if (choice.isNull()) return std::nullopt;
  return choice;
}

void ScriptedClock::setTimeOfDay(double seconds) {
  // This keeps the clock value at the last midnight. For example, at 5000 ms, setting 3600 s gives
  // a day start of 5000 - 3600000 = -3595000.
  dayStartMilliseconds_ = milliseconds_ - std::llround(seconds * 1000.0);
}

void ScriptedClock::advance(std::int64_t milliseconds) {
  milliseconds_ += milliseconds;
}

double ScriptedClock::secondsSinceMidnight() const {
  const std::int64_t sinceMidnight = milliseconds_ - dayStartMilliseconds_;
  // C++ % keeps the dividend's sign, so adding a day and taking the remainder again puts the
  // result in [0, day). For example, -1000 ms becomes 86399000 ms, which is 86399 s.
  const std::int64_t ofDay =
      ((sinceMidnight % kMillisecondsPerDay) + kMillisecondsPerDay) % kMillisecondsPerDay;
  return static_cast<double>(ofDay) / 1000.0;
}

}  // namespace tessaly::platform
