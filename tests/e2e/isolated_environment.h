// The environment the program under test runs in: folders of the test's own for everything the
// program would otherwise find of the user's (home, configuration, cache, runtime), so a test
// neither reads nor changes the user's settings.
#pragma once

#include <string>
#include <vector>

#include "temp_folder.h"

namespace e2e {

// Folders made inside `folder`; only PATH and the sanitizers' settings pass through.
std::vector<std::string> IsolatedEnvironment(const testing_support::TempFolder& folder);

// The whole text of a file; empty when it cannot be read.
std::string FileText(const std::string& path);

}  // namespace e2e
