#include "sdl_subsystem.h"

#include <SDL.h>

namespace tessaly::platform {

SdlSubsystem::SdlSubsystem(std::uint32_t flags) : flags_(flags) {
  // Without this SDL takes SIGINT and SIGTERM for itself and the program no longer ends on them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  started_ = SDL_InitSubSystem(flags_) == 0;
  if (!started_) error_ = QString::fromUtf8(SDL_GetError());
}

SdlSubsystem::~SdlSubsystem() {
  if (started_) SDL_QuitSubSystem(flags_);
}

}  // namespace tessaly::platform
