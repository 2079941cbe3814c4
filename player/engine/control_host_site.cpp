/*
 * Implements the host-site interface with its own atomic reference count and answers the control's
 * dialog request with a modal dialog over the window it was given.
 */
#include "control_host_site.h"

#include "control_dialog.h"

namespace tessaly {

namespace abi = brindle::abi;

abi::Result ControlHostSite::queryInterface(const abi::Guid& iid, void** object) {
  if (object == nullptr) return abi::kPointer;
  *object = nullptr;
  // Any other identity gets kNoInterface, with the out pointer already null.
  if (iid != abi::IObject::kIid && iid != abi::IHostSite::kIid) return abi::kNoInterface;
  *object = static_cast<abi::IHostSite*>(this);
  addRef();
  return abi::kOk;
}

uint32_t ControlHostSite::addRef() {
  return refs_.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t ControlHostSite::release() {
  // Starting from 1, the control's own reference makes 2, and the creator's release in
  // installAboutBox leaves 1, held by the control.
  const uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

abi::Result ControlHostSite::showModalDialog(const abi::DialogTemplate& dialog) {
  // The control's strings are read during this call only; a missing one reads as empty.
  const auto text = [](const char* value) { return QString::fromUtf8(value ? value : ""); };
  QFont font(text(dialog.fontName));
  // A size of zero or less keeps the font's default size.
  if (dialog.fontPointSize > 0) font.setPointSize(dialog.fontPointSize);
  // window_ is a QPointer, so a window already deleted passes null and the dialog has no parent.
  shell::ControlDialog shown(text(dialog.title), font, text(dialog.text), text(dialog.buttonText),
                             window_);
  shown.exec();
  return abi::kOk;
}

}  // namespace tessaly
