// The site the main window gives the decoder control: what the control asks of its host, such
// as showing its about dialog, is done here in the window's own dialogs.
#pragma once

#include <QPointer>
#include <QWidget>
#include <atomic>

#include "brindle_abi.h"

namespace tessaly {

class ControlHostSite final : public brindle::abi::IHostSite {
 public:
  // `window` owns the dialogs the control asks for; they are modal over it.
  explicit ControlHostSite(QWidget* window) : window_(window) {}

  brindle::abi::Result queryInterface(const brindle::abi::Guid& iid, void** object) override;
  uint32_t addRef() override;
  uint32_t release() override;

  brindle::abi::Result showModalDialog(const brindle::abi::DialogTemplate& dialog) override;

 private:
  ~ControlHostSite() = default;  // its last release deletes it

  QPointer<QWidget> window_;
  std::atomic<uint32_t> refs_{1};  // the creator's reference
};

}  // namespace tessaly
