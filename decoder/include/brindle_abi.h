// The control boundary: the small component model through which hosts create the decoder control
// by its class and call it by dispatch identifier. This header is the type library: the control
// library and its hosts both include it and neither links the other, so everything here is
// plain data, abstract interfaces and the four exported functions.
//
// Rules every interface keeps:
// - Methods return a Result; failures never throw across the boundary.
// - An interface pointer handed out carries one reference; the receiver releases it.
// - Arguments belong to the caller: the callee reads strings only during the call and writes
//   by-reference values only during the call. A string in a result is allocated by the callee
//   with std::malloc and belongs to the caller, who frees it with ClearVariant.
// - Strings are NUL-terminated UTF-8; a null string pointer reads as an empty string.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace brindle::abi {

// ---- Result codes ----------------------------------------------------------------------------

using Result = int32_t;

constexpr Result FailureCode(uint32_t code) {
  return static_cast<Result>(code);
}
constexpr bool Succeeded(Result result) {
  return result >= 0;
}

inline constexpr Result kOk = 0;
inline constexpr Result kFalse = 1;  // success, with the answer "no"
inline constexpr Result kNoInterface = FailureCode(0x80004002);
inline constexpr Result kPointer = FailureCode(0x80004003);  // a required pointer was null
inline constexpr Result kFail = FailureCode(0x80004005);
inline constexpr Result kInvalidData = FailureCode(0x8007000D);
inline constexpr Result kOutOfMemory = FailureCode(0x8007000E);
inline constexpr Result kInvalidArg = FailureCode(0x80070057);
inline constexpr Result kNoAggregation = FailureCode(0x80040110);
inline constexpr Result kClassNotAvailable = FailureCode(0x80040111);   // not served here
inline constexpr Result kClassNotRegistered = FailureCode(0x80040154);  // no library serves it
inline constexpr Result kSelfRegTypeLib = FailureCode(0x80040200);
inline constexpr Result kSelfRegClass = FailureCode(0x80040201);

// Dispatch errors: the answers of getIdsOfNames and invoke.
inline constexpr Result kDispMemberNotFound = FailureCode(0x80020003);  // no such id or kind
inline constexpr Result kDispTypeMismatch = FailureCode(0x80020005);
inline constexpr Result kDispUnknownName = FailureCode(0x80020006);
inline constexpr Result kDispBadVarType = FailureCode(0x80020008);
inline constexpr Result kDispOverflow = FailureCode(0x8002000A);
inline constexpr Result kDispBadParamCount = FailureCode(0x8002000E);

// ---- Identities ------------------------------------------------------------------------------

struct Guid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];

  friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

// The five items of the control's type library.
inline constexpr Guid kLibidBrindle = {  // BRINDLELib
    0x25FAD11A,
    0x77C0,
    0x4B64,
    {0x96, 0x6E, 0x66, 0x6A, 0x01, 0xE8, 0xAD, 0xB8}};
inline constexpr Guid kDiidBrindle = {  // _DBrindle
    0xA0DBEE9A,
    0x934E,
    0x45B3,
    {0x91, 0xD3, 0xFC, 0x05, 0x45, 0x83, 0xA7, 0x79}};
inline constexpr Guid kDiidBrindleEvents = {  // _DBrindleEvents (declares no events)
    0x913147AB,
    0x90E3,
    0x4797,
    {0x9F, 0x16, 0x3C, 0xDC, 0x3C, 0xA4, 0x4B, 0x58}};
inline constexpr Guid kClsidBrindle = {  // Brindle, the control class
    0xA05AC4D4,
    0x6F17,
    0x4902,
    {0x80, 0xEF, 0x6C, 0x70, 0xD9, 0x28, 0xF2, 0xD9}};
inline constexpr Guid kClsidBrindlePropPage = {  // its property page
    0xC62DCC01,
    0x2D87,
    0x4F2F,
    {0x86, 0x6C, 0x92, 0x94, 0xB0, 0xBD, 0x90, 0x2A}};

inline constexpr const char* kBrindleTypeLibName = "BRINDLELib";
inline constexpr const char* kBrindleTypeLibHelp = "brindle ActiveX Control module";
inline constexpr const char* kBrindleDispatchName = "_DBrindle";
inline constexpr const char* kBrindleDispatchHelp = "Dispatch interface for Brindle Control";
inline constexpr const char* kBrindleEventsName = "_DBrindleEvents";
inline constexpr const char* kBrindleEventsHelp = "Event interface for Brindle Control";
inline constexpr const char* kBrindleTypeName = "Brindle Control";
inline constexpr const char* kBrindleProgId = "BRINDLE.BrindleCtrl.1";
inline constexpr const char* kBrindlePropPageName = "Brindle Property Page";
inline constexpr const char* kBrindlePropPageProgId = "BRINDLE.BrindlePropPage.1";
inline constexpr const char* kBrindleLibraryFileName = "libbrindle.so";

// Version of the type library, the control class and the saved state.
inline constexpr int kBrindleVersionMajor = 1;
inline constexpr int kBrindleVersionMinor = 3;

// Recompose on resize, can't link inside, inside-out, activate when visible, invisible at run
// time, set client site first.
inline constexpr uint32_t kBrindleMiscStatus = 0x20591;

// ---- Dispatch identifiers of _DBrindle ------------------------------------------------------

using DispId = int32_t;

inline constexpr DispId kDispIdUnknown = -1;

namespace dispid {
inline constexpr DispId kPmsrkhz = 1;           // property I2
inline constexpr DispId kMinhigh = 2;           // property I2
inline constexpr DispId kMinlow = 3;            // property I2
inline constexpr DispId kMaxbitlevel = 4;       // property I2
inline constexpr DispId kSlower = 5;            // property I2
inline constexpr DispId kZqBrindle = 6;         // (string VoxFileIn, string WavFileOut) -> I2
inline constexpr DispId kZqGetWaveHeader = 7;   // (string VoxFileIn, ref I2 FormatTag,
                                                //  ref I2 Channels, ref I4 SamplesPerSec,
                                                //  ref I4 AvgBytesPerSec, ref I2 BlockAlign,
                                                //  ref I2 BitsPerSample, ref I2 CbSize,
                                                //  ref I4 Size, ref I2 Offset) -> I2
inline constexpr DispId kZqOpenVox = 8;         // (string VoxFileIn) -> I2
inline constexpr DispId kZqCloseVox = 9;        // () -> I2
inline constexpr DispId kZqReadVox = 10;        // (pointer-sized PointerToBuffer, I4 BufferSize,
                                                //  I2 Volume) -> I2
inline constexpr DispId kZqDataRemaining = 11;  // () -> I4
inline constexpr DispId kZqFilePosition = 12;   // (I4 Offset, I2 Origin) -> I4
inline constexpr DispId kZqFileSz = 13;         // () -> I4
inline constexpr DispId kVersion = 14;          // () -> string
inline constexpr DispId kAboutBox = -552;       // () -> nothing
}  // namespace dispid

// ---- Tagged values ---------------------------------------------------------------------------

enum class VariantType : uint16_t {
  kEmpty = 0,
  kI2 = 1,      // int16_t
  kI4 = 2,      // int32_t
  kIntPtr = 3,  // intptr_t: buffer addresses travel as these, never as I4
  kString = 4,  // UTF-8, see the ownership rules above
  kRefI2 = 5,   // int16_t*, an out-parameter
  kRefI4 = 6,   // int32_t*, an out-parameter
};

struct Variant {
  VariantType type = VariantType::kEmpty;
  union {
    intptr_t intPtr = 0;
    int16_t i2;
    int32_t i4;
    const char* string;
    int16_t* refI2;
    int32_t* refI4;
  };
};

// Frees a result string and leaves the value empty.
inline void ClearVariant(Variant& value) {
  if (value.type == VariantType::kString) std::free(const_cast<char*>(value.string));
  value.type = VariantType::kEmpty;
  value.intPtr = 0;
}

// ---- Interfaces ------------------------------------------------------------------------------

// The root of every interface: identity, interface lookup and the reference count.
class IObject {
 public:
  static constexpr Guid kIid = {
      0xE535EF88, 0x604F, 0x4CC1, {0xAC, 0xF7, 0xC3, 0xC2, 0x8C, 0x8B, 0x93, 0x64}};

  // On success *object holds the asked interface with one reference; otherwise null.
  virtual Result queryInterface(const Guid& iid, void** object) = 0;
  virtual uint32_t addRef() = 0;
  virtual uint32_t release() = 0;

 protected:
  ~IObject() = default;
};

class IClassFactory : public IObject {
 public:
  static constexpr Guid kIid = {
      0x57422D71, 0x1241, 0x4132, {0x84, 0x25, 0xE3, 0x8B, 0x3F, 0x74, 0x87, 0x47}};

  // `outer` must be null: the classes of this model do not aggregate.
  virtual Result createInstance(IObject* outer, const Guid& iid, void** object) = 0;
  // Keeps the library loaded (DllCanUnloadNow answers kFalse) while locks are held.
  virtual Result lockServer(bool lock) = 0;

 protected:
  ~IClassFactory() = default;
};

enum class InvokeKind : int32_t { kMethod = 1, kPropertyGet = 2, kPropertyPut = 4 };

class IDispatch : public IObject {
 public:
  static constexpr Guid kIid = {
      0x0068C932, 0x9E67, 0x4D1D, {0x8F, 0xAB, 0xC0, 0x18, 0xCE, 0x9C, 0x39, 0x58}};

  // names[0] is a member, names[1..] parameters of it; matched without regard to case. ids[i]
  // gets the member's id, then each parameter's position, or kDispIdUnknown with the result
  // kDispUnknownName.
  virtual Result getIdsOfNames(const char* const* names, uint32_t count, DispId* ids) = 0;

  // args[0] is the first argument. A property get takes none, a put takes the new value. The
  // result, when not null, is overwritten (clear it first). On an argument error *argError,
  // when not null, gets the index of the offending argument.
  virtual Result invoke(DispId member, InvokeKind kind, const Variant* args, uint32_t argCount,
                        Variant* result, uint32_t* argError) = 0;

 protected:
  ~IDispatch() = default;
};

// The saved state in stream form.
class IPersistState : public IObject {
 public:
  static constexpr Guid kIid = {
      0x235DDB60, 0xD2D7, 0x480E, {0xA5, 0x99, 0x5D, 0x20, 0x6E, 0x3A, 0x6A, 0x49}};

  virtual Result getClassId(Guid* clsid) = 0;
  virtual Result isDirty() = 0;  // kOk when modified since the last load, save or initNew
  virtual Result initNew() = 0;  // the defaults
  // Values missing at the end of the data take their defaults.
  virtual Result load(const uint8_t* data, uint32_t size) = 0;
  virtual Result save(uint8_t* buffer, uint32_t capacity, uint32_t* written, bool clearDirty) = 0;
  virtual Result getSizeMax(uint32_t* size) = 0;

 protected:
  ~IPersistState() = default;
};

struct Rect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

enum class StockBrush : int32_t { kWhite = 0 };

// A drawing surface the host lends for one draw call; not reference-counted.
class ICanvas {
 public:
  virtual void fillRect(const Rect& bounds, StockBrush brush) = 0;
  virtual void ellipse(const Rect& bounds) = 0;  // with the canvas's current pen and brush

 protected:
  ~ICanvas() = default;
};

// A modal message dialog described by the control and shown by the host.
struct DialogTemplate {
  int32_t resourceId;
  const char* title;
  const char* fontName;
  int32_t fontPointSize;
  const char* text;
  const char* buttonText;  // the one button; it closes the dialog
};

// What the control needs from the host it sits in.
class IHostSite : public IObject {
 public:
  static constexpr Guid kIid = {
      0xA0AE6A12, 0x48CE, 0x45D7, {0xAD, 0x2A, 0x45, 0xBD, 0x07, 0xAB, 0xB9, 0x22}};

  // Returns when the dialog has been closed.
  virtual Result showModalDialog(const DialogTemplate& dialog) = 0;

 protected:
  ~IHostSite() = default;
};

// The control as a thing placed on a host's window.
class IControl : public IObject {
 public:
  static constexpr Guid kIid = {
      0x31E06B38, 0xE985, 0x4F59, {0xAF, 0xBD, 0x37, 0xD2, 0xB6, 0x24, 0x2C, 0x41}};

  virtual Result setHostSite(IHostSite* site) = 0;              // null takes the site away
  virtual Result setExtent(int32_t width, int32_t height) = 0;  // HIMETRIC units
  virtual Result getExtent(int32_t* width, int32_t* height) = 0;
  // Design-time look; kFalse and nothing drawn while the control has no site.
  virtual Result draw(ICanvas* canvas, const Rect& bounds) = 0;
  virtual Result getPropertyPage(Guid* clsid) = 0;

 protected:
  ~IControl() = default;
};

struct PropertyPageInfo {
  int32_t dialogId;
  const char* caption;
  const char* staticText;  // the page's one text; it holds no inputs
};

class IPropertyPage : public IObject {
 public:
  static constexpr Guid kIid = {
      0x5B823482, 0xE3FD, 0x49AF, {0xBF, 0xD9, 0xA1, 0x2C, 0x31, 0xC6, 0xFA, 0xE3}};

  // The strings belong to the library and stay valid while it is loaded.
  virtual Result getPageInfo(PropertyPageInfo* info) = 0;

 protected:
  ~IPropertyPage() = default;
};

}  // namespace brindle::abi

// ---- The library's exports -------------------------------------------------------------------

extern "C" {
using DllGetClassObjectFunction = brindle::abi::Result (*)(const brindle::abi::Guid* clsid,
                                                           const brindle::abi::Guid* iid,
                                                           void** object);
using DllCanUnloadNowFunction = brindle::abi::Result (*)();
using DllRegisterServerFunction = brindle::abi::Result (*)();
using DllUnregisterServerFunction = brindle::abi::Result (*)();

// The class factory of the control or of its page; kClassNotAvailable for any other class.
__attribute__((visibility("default"))) brindle::abi::Result DllGetClassObject(
    const brindle::abi::Guid* clsid, const brindle::abi::Guid* iid, void** object);
// kOk when no object is alive and no server lock is held, else kFalse.
__attribute__((visibility("default"))) brindle::abi::Result DllCanUnloadNow();
// Write and remove the entries of the registration file; kOk, kSelfRegTypeLib or kSelfRegClass.
__attribute__((visibility("default"))) brindle::abi::Result DllRegisterServer();
__attribute__((visibility("default"))) brindle::abi::Result DllUnregisterServer();
}
