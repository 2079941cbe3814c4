// The registration file as hosts and the registration code read and edit it: any text, any
// section, key and value. Reading keeps every byte, a value that was set reads back as set
// (also after a trip through the text), a removed one is gone, and a host finds in the file
// exactly what the document says.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "brindle_abi.h"
#include "brindle_registry.h"
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "ini_document.h"
#include "scratch_folder.h"

namespace {

using brindle::IniDocument;

// The registration file hosts read, inside the scratch folder.
const std::string& RegistryFile() {
  static const std::string path = [] {
    const std::string home = brindle::fuzz::ScratchPath("config");
    std::filesystem::create_directories(home + "/brindle");
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    FUZZ_CHECK(brindle::RegistryFilePath() == home + "/brindle/registry.ini");
    return brindle::RegistryFilePath();
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  brindle::fuzz::FuzzInput input(data, size);
  const std::string section = input.takeBytes(16);
  const std::string key = input.takeBytes(16);
  const std::string value = input.takeBytes(16);
  const std::string text = input.rest();

  IniDocument document(text);
  FUZZ_CHECK(document.text() == text);
  document.value(section, key);

  if (document.setValue(section, key, value)) {
    FUZZ_CHECK(document.value(section, key) == value);
    FUZZ_CHECK(IniDocument(document.text()).value(section, key) == value);
  } else {
    FUZZ_CHECK(document.text() == text);
  }
  document.removeValue(section, key);
  FUZZ_CHECK(document.value(section, key) == std::nullopt);
  FUZZ_CHECK(IniDocument(document.text()).value(section, key) == std::nullopt);

  brindle::fuzz::WriteScratchFile(RegistryFile(), text);
  const std::string classSection = brindle::RegistryClassSection(brindle::abi::kClsidBrindle);
  FUZZ_CHECK(brindle::RegisteredLibrary(brindle::abi::kClsidBrindle) ==
             IniDocument(text).value(classSection, brindle::kRegistryLibraryKey).value_or(""));
  return 0;
}
