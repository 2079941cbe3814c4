// Fakes of the small interactive services: they record what the player shows or asks for and
// give the answers the test has lined up.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "clock.h"
#include "file_dialogs.h"
#include "message_boxes.h"
#include "mouse_pointer.h"
#include "web_browser.h"

namespace tessaly::platform {

class ScriptedMessageBoxes : public MessageBoxes {
 public:
  struct Shown {
    QString text;
    QString title;
    std::uint32_t style;
  };
  // Lined-up answers are used in order; without one a box answers with its default button.
  // `whileShown` runs while the box is up, before it answers: what the user does meanwhile.
  void answerWith(int answer, std::function<void()> whileShown = {}) {
    answers_.push_back({answer, std::move(whileShown)});
  }
  int show(const QString& text, const QString& title, std::uint32_t style) override;
  const std::vector<Shown>& shown() const { return shown_; }
  // Runs as every box comes up: lets a test note the player's state at that moment, or act as
  // the user does before answering (hold a pedal down).
  std::function<void(const QString& title)> onShow;

 private:
  struct Answer {
    int answer;
    std::function<void()> whileShown;
  };
  std::deque<Answer> answers_;
  std::vector<Shown> shown_;
};

class ScriptedFileDialogs : public FileDialogs {
 public:
  // Lined-up choices are used in order; without one the dialog is cancelled.
  void choose(const QString& path) { choices_.push_back(path.isNull() ? QString("") : path); }
  void cancel() { choices_.push_back(QString()); }
  std::optional<QString> chooseFileToOpen(const OpenFileRequest& request) override;
  const std::vector<OpenFileRequest>& requests() const { return requests_; }

 private:
  std::deque<QString> choices_;  // a null string is a cancel
  std::vector<OpenFileRequest> requests_;
};

class ScriptedMousePointer : public MousePointer {
 public:
  void setShape(PointerShape shape) override { changes_.push_back(shape_ = shape); }
  PointerShape shape() const override { return shape_; }
  const std::vector<PointerShape>& changes() const { return changes_; }

 private:
  PointerShape shape_ = PointerShape::kNormal;
  std::vector<PointerShape> changes_;
};

class ScriptedWebBrowser : public WebBrowser {
 public:
  void failOpens(bool fail) { fail_ = fail; }
  bool openAddress(const QString& address) override {
    opened_.push_back(address);
    return !fail_;
  }
  const std::vector<QString>& opened() const { return opened_; }

 private:
  bool fail_ = false;
  std::vector<QString> opened_;
};

// Stands still until the test moves it; the time of day wraps at midnight as the real one does.
class ScriptedClock : public Clock {
 public:
  void setTimeOfDay(double seconds);
  void advance(std::int64_t milliseconds);
  std::int64_t milliseconds() const override { return milliseconds_; }
  double secondsSinceMidnight() const override;

 private:
  std::int64_t milliseconds_ = 0;
  std::int64_t dayStartMilliseconds_ = 0;  // milliseconds() at the last midnight
};

}  // namespace tessaly::platform
