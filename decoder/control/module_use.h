// What keeps the library in use: live objects (controls, pages, class factories) and the server
// locks hosts take through a class factory. DllCanUnloadNow answers from it.
#pragma once

namespace brindle::control {

bool ModuleInUse();

void LockModule();
// False when no lock is held: an unbalanced unlock must not hide a live object.
bool UnlockModule();

// A member of every object the library hands out: counts it alive for its lifetime.
class ModuleUse {
 public:
  ModuleUse();
  ~ModuleUse();
  ModuleUse(const ModuleUse&) = delete;
  ModuleUse& operator=(const ModuleUse&) = delete;
};

}  // namespace brindle::control
