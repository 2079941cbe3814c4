/*
 * Registers or unregisters the control by editing the registration INI file. It builds the entries
 * for the type library with its two interfaces, and for the control class and its property page
 * with their ProgIDs. Then it applies one edit function to both groups inside a single
 * UpdateIniFile call. RegisterBrindle adds the entries and needs the library path;
 * UnregisterBrindle removes the same keys. The outcome carries the file path, the library path, a
 * result code and an error text.
 */
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "brindle_guid_text.h"
#include "brindle_registration.h"
#include "brindle_registry.h"
#include "ini_file_update.h"

namespace brindle {
namespace {

// One key and its value in one section of the INI file.
struct Entry {
  std::string section;
  std::string key;
  std::string value;
};

// Major and minor, both in decimal, joined by a dot.
std::string Version() {
  return std::to_string(abi::kBrindleVersionMajor) + "." +
         std::to_string(abi::kBrindleVersionMinor);
}

// The type library with its two interfaces: registered first, removed first.
std::vector<Entry> TypeLibraryEntries(const std::string& library) {
  const std::string libid = GuidToString(abi::kLibidBrindle);
  const std::string typeLib = "TypeLib " + libid;
  // A section name is a word such as TypeLib or Interface followed by the GUID text, so each
  // interface gets a section of its own.
  std::vector<Entry> entries = {{typeLib, "Name", abi::kBrindleTypeLibName},
                                {typeLib, "HelpString", abi::kBrindleTypeLibHelp},
                                {typeLib, "Version", Version()},
                                {typeLib, kRegistryLibraryKey, library}};
  const struct {
    const abi::Guid& iid;
    const char* name;
    const char* help;
  } interfaces[] = {{abi::kDiidBrindle, abi::kBrindleDispatchName, abi::kBrindleDispatchHelp},
                    {abi::kDiidBrindleEvents, abi::kBrindleEventsName, abi::kBrindleEventsHelp}};
  for (const auto& item : interfaces) {
    const std::string section = "Interface " + GuidToString(item.iid);
    entries.push_back({section, "Name", item.name});
    entries.push_back({section, "HelpString", item.help});
    // Each interface section points back to the type library through its libid text.
    entries.push_back({section, "TypeLib", libid});
    entries.push_back({section, "Version", Version()});
  }
  return entries;
}

// The control class and its property page, each with its ProgID.
std::vector<Entry> ClassEntries(const std::string& library) {
  const std::string control = RegistryClassSection(abi::kClsidBrindle);
  const std::string page = RegistryClassSection(abi::kClsidBrindlePropPage);
  const std::string controlProgId = std::string("ProgID ") + abi::kBrindleProgId;
  const std::string pageProgId = std::string("ProgID ") + abi::kBrindlePropPageProgId;
  // Sixteen bytes hold "0x", the hex digits of an unsigned int and the terminating zero.
  char miscStatus[16];
  std::snprintf(miscStatus, sizeof miscStatus, "0x%X", abi::kBrindleMiscStatus);
  return {
      {control, "Name", abi::kBrindleTypeName},
      {control, "ProgID", abi::kBrindleProgId},
      {control, kRegistryLibraryKey, library},
      {control, "ThreadingModel", "Apartment"},
      {control, "MiscStatus", miscStatus},
      {control, "ToolboxBitmap", "1"},
      {control, "TypeLib", GuidToString(abi::kLibidBrindle)},
      {control, "Version", Version()},
      {controlProgId, "Class", GuidToString(abi::kClsidBrindle)},
      {controlProgId, "Name", abi::kBrindleTypeName},
      {page, "Name", abi::kBrindlePropPageName},
      {page, "ProgID", abi::kBrindlePropPageProgId},
      {page, kRegistryLibraryKey, library},
      {page, "ThreadingModel", "Apartment"},
      {pageProgId, "Class", GuidToString(abi::kClsidBrindlePropPage)},
      {pageProgId, "Name", abi::kBrindlePropPageName},
  };
}

using Edit = std::string (*)(IniDocument&, const std::vector<Entry>&);

// Stops at the first key the document refuses; UpdateIniFile writes nothing when the edit returns
// an error, so no entry from this attempt reaches the file.
std::string AddEntries(IniDocument& document, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries)
    if (!document.setValue(entry.section, entry.key, entry.value))
      return "cannot register \"" + entry.value + "\" as " + entry.key + " in [" + entry.section +
             "]";
  return {};
}

std::string RemoveEntries(IniDocument& document, const std::vector<Entry>& entries) {
  // Whatever removeValue reports is ignored, so this edit never returns an error, even for keys
  // already absent.
  for (const Entry& entry : entries) document.removeValue(entry.section, entry.key);
  return {};
}

// Both groups go into the file in one replacement: a failure leaves the file as it was, and
// is reported against the group that could not be written, the type library coming first.
RegistrationOutcome Apply(Edit edit, const std::string& library) {
  RegistrationOutcome outcome;
  outcome.libraryPath = library;
  try {
    outcome.registryPath = RegistryFilePath();
    // An empty path means no folder for the file could be found, so nothing is read or written.
    if (outcome.registryPath.empty()) {
      outcome.result = abi::kSelfRegTypeLib;
      outcome.error =
          "no folder for the registration file: neither XDG_CONFIG_HOME nor HOME is set";
      return outcome;
    }
    const std::vector<Entry> typeLibrary = TypeLibraryEntries(library);
    const std::vector<Entry> classes = ClassEntries(library);
    // Starts as the type-library failure, which also covers an error raised by UpdateIniFile
    // itself; only an error from the class entries turns it into kSelfRegClass.
    abi::Result failed = abi::kSelfRegTypeLib;
    outcome.error = UpdateIniFile(outcome.registryPath, [&](IniDocument& document) {
      std::string error = edit(document, typeLibrary);
      if (!error.empty()) return error;
      error = edit(document, classes);
      if (!error.empty()) failed = abi::kSelfRegClass;
      return error;
    });
    // result is set only when an error text came back.
    if (!outcome.error.empty()) outcome.result = failed;
  } catch (const std::bad_alloc&) {
    // An allocation failure while building the entries or editing the file is reported as a
    // type-library failure.
    outcome.result = abi::kSelfRegTypeLib;
    outcome.error = "out of memory";
  }
  return outcome;
}

}  // namespace

RegistrationOutcome RegisterBrindle(const std::string& library) {
  // Without the library path nothing is written, but the registry path is still filled in so the
  // caller can report it.
  if (library.empty()) {
    RegistrationOutcome outcome;
    outcome.result = abi::kSelfRegTypeLib;
    outcome.registryPath = RegistryFilePath();
    outcome.error = "cannot tell where the control library is";
    return outcome;
  }
  return Apply(AddEntries, library);
}

RegistrationOutcome UnregisterBrindle(const std::string& library) {
  // Removal needs no library check: entries are removed by section and key, and their values are
  // never compared.
  return Apply(RemoveEntries, library);
}

}  // namespace brindle
