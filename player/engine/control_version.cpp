/*
 * Trims blanks from the control's version text, drops its final character, and compares the result
 * with the required version by last letter and leading number.
 */
#include "control_version.h"

#include <string_view>

#include "number_text.h"

namespace tessaly {

std::string FoundControlVersion(const std::string& versionText) {
  const size_t first = versionText.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = versionText.find_last_not_of(' ');
  std::string found = versionText.substr(first, last - first + 1);
  // found holds at least one character here; " 1.3v\n" becomes "1.3v".
  found.pop_back();
  return found;
}

bool IsAcceptableControlVersion(const std::string& found) {
  const std::string_view required = kRequiredControlVersion;
  if (found.empty() || found.back() != required.back()) return false;
  return LenientNumber(found) >= LenientNumber(required);
}

}  // namespace tessaly
