// A private folder for the files a fuzz target writes, removed when the process exits, so that
// no input can make a target write anywhere else.
#pragma once

#include <string>
#include <string_view>

namespace brindle::fuzz {

// The folder, made on first use.
const std::string& ScratchFolder();

// A path inside the folder.
std::string ScratchPath(std::string_view name);

// Replaces the file's contents; aborts when it cannot, since no run means anything then.
void WriteScratchFile(const std::string& path, std::string_view bytes);

}  // namespace brindle::fuzz
