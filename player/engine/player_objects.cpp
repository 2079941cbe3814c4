/*
 * Keeps the window and control that SetPlayerObjects registers; Form1 and Brindle1 return them,
 * and their asserts need that registration to come first.
 */
#include "player_objects.h"

#include <cassert>

namespace tessaly {
namespace {

shell::Form1* gForm = nullptr;
BrindleControl* gBrindle = nullptr;

}  // namespace

shell::Form1& Form1() {
  assert(gForm != nullptr);
  return *gForm;
}

BrindleControl& Brindle1() {
  assert(gBrindle != nullptr);
  return *gBrindle;
}

void SetPlayerObjects(shell::Form1* form, BrindleControl* brindle) {
  gForm = form;
  gBrindle = brindle;
}

}  // namespace tessaly
