// The decoder control: five properties, the stream reader and the converter bound to the
// dispatch interface _DBrindle, its saved state, and what it needs from the host it sits in.
#pragma once

#include "brindle_abi.h"
#include "dispatch_member.h"
#include "object_base.h"
#include "saved_state.h"
#include "vox_stream.h"

namespace brindle::control {

class CBrindleCtrl final
    : public ObjectBase<CBrindleCtrl, abi::IDispatch, abi::IPersistState, abi::IControl> {
 public:
  // A new control with its defaults and no open file, holding one reference.
  static abi::IObject* Create();

  void* findInterface(const abi::Guid& iid);

  // IDispatch
  abi::Result getIdsOfNames(const char* const* names, uint32_t count, abi::DispId* ids) override;
  abi::Result invoke(abi::DispId member, abi::InvokeKind kind, const abi::Variant* args,
                     uint32_t argCount, abi::Variant* result, uint32_t* argError) override;

  // IPersistState
  abi::Result getClassId(abi::Guid* clsid) override;
  abi::Result isDirty() override;
  abi::Result initNew() override;
  abi::Result load(const uint8_t* data, uint32_t size) override;
  abi::Result save(uint8_t* buffer, uint32_t capacity, uint32_t* written, bool clearDirty) override;
  abi::Result getSizeMax(uint32_t* size) override;

  // IControl
  abi::Result setHostSite(abi::IHostSite* site) override;
  abi::Result setExtent(int32_t width, int32_t height) override;
  abi::Result getExtent(int32_t* width, int32_t* height) override;
  abi::Result draw(abi::ICanvas* canvas, const abi::Rect& bounds) override;
  abi::Result getPropertyPage(abi::Guid* clsid) override;

 private:
  friend ObjectBase;
  CBrindleCtrl() = default;
  ~CBrindleCtrl();  // closes the open file as zq_CloseVox does

  abi::Result callMethod(abi::DispId id, const Arguments& args, abi::Variant* result,
                         uint32_t* argError);
  void aboutBox();

  ControlState state_;
  VoxStream stream_{state_.properties};  // reads the properties at every call
  bool modified_ = false;
  abi::IHostSite* site_ = nullptr;  // one reference held
};

}  // namespace brindle::control
