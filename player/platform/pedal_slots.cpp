#include "pedal_slots.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace tessaly::platform {
namespace {

// "/dev/input/event12" -> 12, so that event9 comes before event10.
long eventNumber(const std::string& path) {
  const std::size_t digits = path.find_last_not_of("0123456789") + 1;
  if (digits == path.size()) return -1;
  return std::stol(path.substr(digits, 9));
}

bool arrivesBefore(const PedalArrival& a, const PedalArrival& b) {
  return std::forward_as_tuple(a.phys, eventNumber(a.path), a.path) <
         std::forward_as_tuple(b.phys, eventNumber(b.path), b.path);
}

}  // namespace

std::optional<std::uint32_t> PedalSlots::returningSlot(const PedalArrival& arrival) const {
  std::optional<std::uint32_t> found;
  for (std::uint32_t id = 0; id < kJoystickIds; ++id) {
    const Slot& slot = slots_[id];
    if (slot.state != State::kUnplugged || slot.identity != arrival.identity) continue;
    // Of two identical pedals, the one that comes back to the same port is the same one.
    if (slot.phys == arrival.phys) return id;
    if (!found) found = id;
  }
  return found;
}

std::optional<std::uint32_t> PedalSlots::lowestFreeSlot() const {
  for (std::uint32_t id = 0; id < kJoystickIds; ++id) {
    if (slots_[id].state != State::kPresent) return id;
  }
  return std::nullopt;
}

std::vector<std::optional<std::uint32_t>> PedalSlots::place(
    const std::vector<PedalArrival>& arrivals) {
  std::vector<std::size_t> order(arrivals.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return arrivesBefore(arrivals[a], arrivals[b]);
  });

  std::vector<std::optional<std::uint32_t>> ids(arrivals.size());
  auto take = [&](std::size_t index, std::uint32_t id) {
    slots_[id] = {State::kPresent, arrivals[index].identity, arrivals[index].phys};
    ids[index] = id;
  };
  // Returning pedals first, so that a newcomer cannot take the id one of them is owed.
  for (std::size_t index : order) {
    if (auto id = returningSlot(arrivals[index])) take(index, *id);
  }
  for (std::size_t index : order) {
    if (ids[index]) continue;
    if (auto id = lowestFreeSlot()) take(index, *id);
  }
  return ids;
}

void PedalSlots::unplug(std::uint32_t id) {
  if (slots_[id].state == State::kPresent) slots_[id].state = State::kUnplugged;
}

}  // namespace tessaly::platform
