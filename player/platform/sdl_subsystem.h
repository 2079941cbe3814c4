// One hold on an SDL subsystem: SDL counts the holds and shuts the subsystem down with the
// last, so the next hold starts it afresh (and reads SDL_AUDIODRIVER and friends again).
#pragma once

#include <QString>
#include <cstdint>

namespace tessaly::platform {

class SdlSubsystem {
 public:
  explicit SdlSubsystem(std::uint32_t flags);
  ~SdlSubsystem();
  SdlSubsystem(const SdlSubsystem&) = delete;
  SdlSubsystem& operator=(const SdlSubsystem&) = delete;

  bool started() const { return started_; }
  // What SDL said when the subsystem did not start.
  const QString& error() const { return error_; }

 private:
  std::uint32_t flags_;
  bool started_ = false;
  QString error_;
};

}  // namespace tessaly::platform
