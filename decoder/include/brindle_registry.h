// The per-user registration file: where it lives and how a host finds the library of a class
// there. The control library writes it (brindle_registration.h); hosts only read it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>

#include "brindle_abi.h"
#include "brindle_guid_text.h"
#include "host_file.h"
#include "ini_document.h"

namespace brindle {

inline constexpr const char* kRegistryLibraryKey = "Library";

// A registration file larger than this is not one that registration wrote, and is not read.
inline constexpr size_t kMaxRegistryFileBytes = 1 << 20;

// ${XDG_CONFIG_HOME:-$HOME/.config}/brindle/registry.ini; empty when neither folder is known.
inline std::string RegistryFilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    folder = std::string(home) + "/.config";
  } else {
    return {};
  }
  return folder + "/brindle/registry.ini";
}

inline std::string RegistryClassSection(const abi::Guid& clsid) {
  return "Class " + GuidToString(clsid);
}

// The library registered for the class, or empty when the file or the entry is missing, or the
// file is not a regular file of at most kMaxRegistryFileBytes.
inline std::string RegisteredLibrary(const abi::Guid& clsid) {
  const std::string path = RegistryFilePath();
  if (path.empty()) return {};
  const std::optional<std::string> text = ReadSmallRegularFile(path, kMaxRegistryFileBytes);
  if (!text) return {};
  return IniDocument(*text)
      .value(RegistryClassSection(clsid), kRegistryLibraryKey)
      .value_or(std::string{});
}

}  // namespace brindle
