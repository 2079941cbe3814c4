/*
 * Implements the decoder control that hosts drive through dispatch, persistence and control
 * interfaces. invoke looks a member up in BrindleMembers and converts its arguments. It then
 * either reads or writes one 16-bit field of state_.properties, or forwards a method call to the
 * converter functions or to stream_. Property writes, extent changes, loads and saves set or clear
 * modified_, which isDirty reports. The host site is reference-counted, shows the about dialog and
 * must be set for draw to paint.
 */
#include "brindle_ctrl.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "brindle_codes.h"
#include "brindle_members.h"
#include "brindle_property_rules.h"
#include "vox_converter.h"

namespace brindle::control {
namespace {

namespace dispid = abi::dispid;
using abi::Result;

constexpr abi::DialogTemplate kAboutDialog = {
    .resourceId = 1,
    .title = "About Brindle Control",
    .fontName = "MS Sans Serif",
    .fontPointSize = 8,
    .text = "Brindle Control, Version 1.0",
    .buttonText = "OK",
};

}  // namespace

abi::IObject* CBrindleCtrl::Create() {
  // Returns the IObject reached through IDispatch, the same pointer findInterface gives for
  // IObject::kIid.
  return static_cast<abi::IDispatch*>(new CBrindleCtrl());
}

CBrindleCtrl::~CBrindleCtrl() {
  if (site_ != nullptr) site_->release();
}

void* CBrindleCtrl::findInterface(const abi::Guid& iid) {
  // All three identities map to the IDispatch part, so each of them yields the same pointer.
  if (iid == abi::IObject::kIid || iid == abi::IDispatch::kIid || iid == abi::kDiidBrindle)
    return static_cast<abi::IDispatch*>(this);
  if (iid == abi::IPersistState::kIid) return static_cast<abi::IPersistState*>(this);
  if (iid == abi::IControl::kIid) return static_cast<abi::IControl*>(this);
  return nullptr;
}

Result CBrindleCtrl::getIdsOfNames(const char* const* names, uint32_t count, abi::DispId* ids) {
  return GetIdsOfNames(BrindleMembers(), names, count, ids);
}

Result CBrindleCtrl::invoke(abi::DispId member, abi::InvokeKind kind, const abi::Variant* args,
                            uint32_t argCount, abi::Variant* result, uint32_t* argError) {
  try {
    const DispatchMember* found = FindMember(BrindleMembers(), member);
    if (found == nullptr) return abi::kDispMemberNotFound;
    Arguments converted;
    // A conversion failure returns before anything runs, and argError is passed on for
    // PrepareArguments to fill.
    const Result prepared = PrepareArguments(*found, kind, args, argCount, converted, argError);
    if (!abi::Succeeded(prepared)) return prepared;
    if (!found->isProperty) return callMethod(member, converted, result, argError);

    int16_t& field = PropertyField(state_.properties, member);
    // Any kind other than kPropertyGet reaching a property is handled as a write.
    if (kind == abi::InvokeKind::kPropertyGet) return SetI2Result(result, field);
    // A new value takes effect at the next read or conversion; the host saves it.
    field = CorrectedPropertyValue(member, converted[0].i2());
    // Every write marks the state dirty, even one that stores the value already held.
    modified_ = true;
    return SetEmptyResult(result);
  } catch (const std::bad_alloc&) {
    return abi::kOutOfMemory;
  } catch (...) {
    return abi::kFail;
  }
}

Result CBrindleCtrl::callMethod(abi::DispId id, const Arguments& args, abi::Variant* result,
                                uint32_t* argError) {
  const BrindleProperties& properties = state_.properties;
  switch (id) {
    case dispid::kZqBrindle:
      return SetI2Result(result, zq_Brindle(properties, args[0].text, args[1].text));
    case dispid::kZqGetWaveHeader:
      // The refI2 and refI4 arguments point at the caller's by-reference variables, so
      // zq_GetWaveHeader writes its results straight into them.
      return SetI2Result(
          result, zq_GetWaveHeader(properties, args[0].text, *args[1].refI2, *args[2].refI2,
                                   *args[3].refI4, *args[4].refI4, *args[5].refI2, *args[6].refI2,
                                   *args[7].refI2, *args[8].refI4, *args[9].refI2));
    case dispid::kZqOpenVox:
      return SetI2Result(result, stream_.zq_OpenVox(args[0].text));
    case dispid::kZqCloseVox:
      return SetI2Result(result, stream_.zq_CloseVox());
    case dispid::kZqReadVox:
      // A read that would write through a null address is refused, not attempted; with no file
      // open nothing would be written, and the reader's own answer (-2) stands.
      if (args[0].pointer() == 0 && args[1].i4() >= 4 && stream_.isOpen()) {
        // Index 0 names args[0], the null pointer argument.
        if (argError != nullptr) *argError = 0;
        return abi::kPointer;
      }
      return SetI2Result(result, stream_.zq_ReadVox(args[0].pointer(), args[1].i4(), args[2].i2()));
    case dispid::kZqDataRemaining:
      return SetI4Result(result, stream_.zq_DataRemaining());
    case dispid::kZqFilePosition:
      return SetI4Result(result, stream_.zq_FilePosition(args[0].i4(), args[1].i2()));
    case dispid::kZqFileSz:
      return SetI4Result(result, stream_.zq_FileSz());
    case dispid::kVersion:
      return SetStringResult(result, kVersionText);
    case dispid::kAboutBox:
      aboutBox();
      return SetEmptyResult(result);
    default:
      return abi::kDispMemberNotFound;
  }
}

void CBrindleCtrl::aboutBox() {
  if (site_ != nullptr) site_->showModalDialog(kAboutDialog);
}

Result CBrindleCtrl::getClassId(abi::Guid* clsid) {
  if (clsid == nullptr) return abi::kPointer;
  *clsid = abi::kClsidBrindle;
  return abi::kOk;
}

Result CBrindleCtrl::isDirty() {
  return modified_ ? abi::kOk : abi::kFalse;
}

Result CBrindleCtrl::initNew() {
  // Resets the state to a default ControlState, properties and extent alike, and counts it as
  // clean.
  state_ = ControlState{};
  modified_ = false;
  return abi::kOk;
}

Result CBrindleCtrl::load(const uint8_t* data, uint32_t size) {
  // A null buffer is accepted only with size 0, which leaves the handling of empty data to
  // LoadControlState.
  if (data == nullptr && size > 0) return abi::kPointer;
  const Result loaded = LoadControlState(data, size, state_);
  // A failed load does not change modified_.
  if (abi::Succeeded(loaded)) modified_ = false;
  return loaded;
}

Result CBrindleCtrl::save(uint8_t* buffer, uint32_t capacity, uint32_t* written, bool clearDirty) {
  if (buffer == nullptr) return abi::kPointer;
  // The state always takes kSavedStateSize bytes. A smaller buffer is refused before anything is
  // written, and any bytes past that size in a larger one are left as they were.
  if (capacity < kSavedStateSize) return abi::kInvalidArg;
  uint8_t bytes[kSavedStateSize];
  SaveControlState(state_, bytes);
  std::copy(std::begin(bytes), std::end(bytes), buffer);
  if (written != nullptr) *written = kSavedStateSize;
  // With clearDirty false the control stays dirty after the save.
  if (clearDirty) modified_ = false;
  return abi::kOk;
}

Result CBrindleCtrl::getSizeMax(uint32_t* size) {
  if (size == nullptr) return abi::kPointer;
  *size = kSavedStateSize;
  return abi::kOk;
}

Result CBrindleCtrl::setHostSite(abi::IHostSite* site) {
  // Adding the reference before releasing keeps a site alive when it is set again, and a null site
  // detaches the current one.
  if (site != nullptr) site->addRef();
  if (site_ != nullptr) site_->release();
  site_ = site;
  return abi::kOk;
}

Result CBrindleCtrl::setExtent(int32_t width, int32_t height) {
  // Zero is allowed; a refused size leaves both the extent and modified_ unchanged.
  if (width < 0 || height < 0) return abi::kInvalidArg;
  state_.width = width;
  state_.height = height;
  modified_ = true;
  return abi::kOk;
}

Result CBrindleCtrl::getExtent(int32_t* width, int32_t* height) {
  if (width == nullptr || height == nullptr) return abi::kPointer;
  *width = state_.width;
  *height = state_.height;
  return abi::kOk;
}

// The design-time look; the control is invisible at run time, so hosts draw it only while a
// form is designed.
Result CBrindleCtrl::draw(abi::ICanvas* canvas, const abi::Rect& bounds) {
  // Without a site nothing is drawn, and kFalse is returned before the canvas is even checked.
  if (site_ == nullptr) return abi::kFalse;
  if (canvas == nullptr) return abi::kPointer;
  canvas->fillRect(bounds, abi::StockBrush::kWhite);
  canvas->ellipse(bounds);
  return abi::kOk;
}

Result CBrindleCtrl::getPropertyPage(abi::Guid* clsid) {
  if (clsid == nullptr) return abi::kPointer;
  *clsid = abi::kClsidBrindlePropPage;
  return abi::kOk;
}

}  // namespace brindle::control
