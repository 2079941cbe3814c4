// Changing an INI file in place of others who may change it at the same time: read it, edit
// it, and put the result in place atomically (temporary file, fsync, rename) while holding a
// lock on its folder, so that neither a crash nor a concurrent writer loses entries.
#pragma once

#include <functional>
#include <string>

#include "ini_document.h"

namespace brindle::control {

// `edit` returns an error text, or an empty one to go on. A missing file reads as empty and
// its folder is created; a file the edit leaves unchanged is not rewritten. Returns an error
// text, or an empty one on success.
std::string UpdateIniFile(const std::string& path,
                          const std::function<std::string(IniDocument&)>& edit);

}  // namespace brindle::control
