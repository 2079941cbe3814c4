/*
 * Keeps two process-wide atomic counters, live objects and server locks, and reports the library
 * in use while either is above zero.
 */
#include "module_use.h"

#include <atomic>

namespace brindle::control {
namespace {

std::atomic<long> liveObjects{0};
std::atomic<long> serverLocks{0};

}  // namespace

bool ModuleInUse() {
  return liveObjects.load() > 0 || serverLocks.load() > 0;
}

void LockModule() {
  ++serverLocks;
}

bool UnlockModule() {
  long locks = serverLocks.load();
  // Decrements only while the count is positive; a failed compare_exchange reloads locks and tries
  // again.
  while (locks > 0)
    if (serverLocks.compare_exchange_weak(locks, locks - 1)) return true;
  return false;
}

ModuleUse::ModuleUse() {
  ++liveObjects;
}

ModuleUse::~ModuleUse() {
  --liveObjects;
}

}  // namespace brindle::control
