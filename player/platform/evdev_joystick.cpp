/*
 * Serves pedals found among evdev nodes under the joystick ids of the getPosEx and getDevCaps
 * interface. Each query first calls rescanIfDue, which at most once per kRescanMilliseconds checks
 * the open pedals for unplugging, lists the nodes and examines those not already open as pedals.
 * New pedals go to the ids that slots_ places them in, and pedals_ holds each id's open device.
 * otherNodes_ remembers, by path and inode serial, nodes found not to be pedals or not readable,
 * so they are not opened again at every scan.
 */
#include "evdev_joystick.h"

#include <libevdev/libevdev.h>

#include <cerrno>
#include <set>

#include "dev_input_nodes.h"
#include "evdev_pedal_classifier.h"
#include "joystick_records.h"
#include "system_clock.h"

namespace tessaly::platform {
namespace {

PedalIdentity identityOf(const libevdev* device) {
  // A device without a unique id gets an empty string in its identity.
  const char* uniq = libevdev_get_uniq(device);
  return {libevdev_get_name(device), uniq ? uniq : "", libevdev_get_id_bustype(device),
          libevdev_get_id_vendor(device), libevdev_get_id_product(device)};
}

std::string physOf(const libevdev* device) {
  const char* phys = libevdev_get_phys(device);
  return phys ? phys : "";
}

// Gone between listing and opening, or not yet ready: worth another look next time.
bool isPassingFailure(int error) {
  // Any other open failure is taken as lasting and the node is remembered as not a pedal.
  return error == ENOENT || error == ENODEV || error == ENXIO || error == EINTR;
}

}  // namespace

// Serial kept; neither inaccessible nor pedal-like, and no name.
EvdevJoystick::OtherNode EvdevJoystick::notAPedal(const InputNode& node) {
  return {node.serial, false, false, ""};
}

EvdevJoystick::EvdevJoystick()
    : ownClock_(std::make_unique<SystemClock>()),
      clock_(ownClock_.get()),
      nodes_(std::make_unique<DevInputNodes>()) {}

// Only the clock's address is kept, so the clock must outlive this object.
EvdevJoystick::EvdevJoystick(std::unique_ptr<InputNodeSource> nodes, const Clock& clock)
    : clock_(&clock), nodes_(std::move(nodes)) {}

EvdevJoystick::~EvdevJoystick() = default;

MmResult EvdevJoystick::getPosEx(std::uint32_t id, JoyInfoEx* info) {
  // A malformed request is answered before any scan is spent on it.
  if (const MmResult bad = checkPosExRequest(id, info)) return bad;
  rescanIfDue();
  if (const MmResult failed = readPedal(id)) return failed;
  const Pedal& pedal = pedals_[id];
  // The button word is built from the codes the pedal was found to have when it was examined.
  fillPosition(info, pedalButtonWord(pedal.device->description(), pedal.codes));
  return JOYERR_NOERROR;
}

MmResult EvdevJoystick::getDevCaps(std::uint32_t id, JoyCaps* caps, std::uint32_t size) {
  if (const MmResult bad = checkDevCapsRequest(id, caps, size)) return bad;
  rescanIfDue();
  if (const MmResult failed = readPedal(id)) return failed;
  const Pedal& pedal = pedals_[id];
  const libevdev* device = pedal.device->description();
  fillCaps(caps,
           {libevdev_get_name(device), static_cast<std::uint16_t>(libevdev_get_id_vendor(device)),
            static_cast<std::uint16_t>(libevdev_get_id_product(device)),
            static_cast<std::uint32_t>(pedal.codes.size())});
  return JOYERR_NOERROR;
}

std::vector<InaccessibleDevice> EvdevJoystick::inaccessibleDevices() {
  rescanIfDue();
  std::vector<InaccessibleDevice> devices;
  for (const auto& [path, node] : otherNodes_) {
    // Readable nodes and nodes judged not pedal-like give no hint.
    if (node.inaccessible && node.looksLikePedal) {
      devices.push_back({QString::fromStdString(node.name), QString::fromStdString(path)});
    }
  }
  return devices;
}

MmResult EvdevJoystick::readPedal(std::uint32_t id) {
  // With no node listing, every id answers no driver, whatever its slot holds.
  if (!haveInput_) return MMSYSERR_NODRIVER;
  switch (slots_.state(id)) {
    case PedalSlots::State::kEmpty:
      return JOYERR_PARMS;
    case PedalSlots::State::kUnplugged:
      return JOYERR_UNPLUGGED;
    case PedalSlots::State::kPresent:
      break;
  }
  if (pedals_[id].device->refresh()) return JOYERR_NOERROR;
  // A failed refresh frees the id's device and marks the slot unplugged, so later reads answer
  // unplugged until a rescan places a pedal there again.
  slots_.unplug(id);
  pedals_[id] = {};
  return JOYERR_UNPLUGGED;
}

void EvdevJoystick::rescanIfDue() {
  const std::int64_t now = clock_->milliseconds();
  // The first call always scans; later calls within the interval reuse the last scan.
  if (lastScan_ && now - *lastScan_ < kRescanMilliseconds) return;
  lastScan_ = now;
  rescan();
}

void EvdevJoystick::noticeUnplugged() {
  for (std::uint32_t id = 0; id < kJoystickIds; ++id) {
    if (slots_.state(id) == PedalSlots::State::kPresent) readPedal(id);
  }
}

void EvdevJoystick::rescan() {
  // A node whose pedal has gone may already stand for a new device under the same name.
  noticeUnplugged();
  const auto listed = nodes_->list();
  haveInput_ = listed.has_value();
  if (!listed) {
    // Without a listing nothing is remembered, so each node is judged anew once input returns.
    otherNodes_.clear();
    return;
  }

  std::set<std::string> listedPaths, pedalPaths;
  for (const Pedal& pedal : pedals_) {
    // Nodes of open pedals are skipped below and never reopened.
    if (pedal.device) pedalPaths.insert(pedal.path);
  }
  std::vector<PedalArrival> arrivals;
  std::vector<Pedal> arrived;
  for (const InputNode& node : *listed) {
    listedPaths.insert(node.path);
    if (!pedalPaths.contains(node.path)) examine(node, arrivals, arrived);
  }
  // Nodes that vanished are forgotten; a node made again later is examined afresh.
  std::erase_if(otherNodes_, [&](const auto& entry) { return !listedPaths.contains(entry.first); });

  const auto ids = slots_.place(arrivals);
  // place answers in the order of arrivals, which is also the order of arrived, so index i names
  // the same pedal in both.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Without a free id the pedal stays closed, and is tried again on the next look.
    if (ids[i]) pedals_[*ids[i]] = std::move(arrived[i]);
  }
}

void EvdevJoystick::examine(const InputNode& node, std::vector<PedalArrival>& arrivals,
                            std::vector<Pedal>& arrived) {
  const auto known = otherNodes_.find(node.path);
  // The same path with the same inode means the node has not been remade for another device.
  const bool sameNode = known != otherNodes_.end() && known->second.serial == node.serial;
  // An inaccessible node is tried again each time: its access rights may have been granted.
  if (sameNode && !known->second.inaccessible) return;

  OpenedInput opened = nodes_->open(node.path);
  if (!opened.device) {
    if (opened.error == EACCES || opened.error == EPERM) {
      // A node already known keeps its entry; a new one is described from sysfs to judge whether
      // it looks like a pedal.
      otherNodes_[node.path] = sameNode ? known->second : inaccessibleNode(node);
    } else if (isPassingFailure(opened.error)) {
      otherNodes_.erase(node.path);
    } else {
      otherNodes_[node.path] = notAPedal(node);
    }
    return;
  }
  const libevdev* device = opened.device->description();
  if (!isPedalDevice(device)) {
    otherNodes_[node.path] = notAPedal(node);
    return;
  }
  // Once opened as a pedal the node leaves otherNodes_ and is tracked through pedals_ instead.
  otherNodes_.erase(node.path);
  arrivals.push_back({identityOf(device), physOf(device), node.path});
  arrived.push_back({std::move(opened.device), pedalButtonCodes(device), node.path});
}

EvdevJoystick::OtherNode EvdevJoystick::inaccessibleNode(const InputNode& node) {
  const LibevdevHandle description = nodes_->describe(node.path);
  // Without a description there is no telling; hinting at one device too many is harmless.
  if (!description) return {node.serial, true, true, ""};
  return {node.serial, true, isPedalDevice(description.get()),
          libevdev_get_name(description.get())};
}

}  // namespace tessaly::platform
