#include "os_description.h"

#include <cctype>
#include <vector>

namespace tessaly {
namespace {

// The leading dotted numbers of a release such as "6.1.0-18-amd64": 6, 1, 0. Missing ones
// read as 0.
std::vector<uint32_t> ReleaseNumbers(const std::string& release, size_t wanted) {
  std::vector<uint32_t> numbers(wanted, 0);
  size_t at = 0;
  for (size_t n = 0; n < wanted && at < release.size(); ++n) {
    if (!std::isdigit(static_cast<unsigned char>(release[at]))) break;
    uint32_t value = 0;
    while (at < release.size() && std::isdigit(static_cast<unsigned char>(release[at])))
      value = value * 10 + static_cast<uint32_t>(release[at++] - '0');
    numbers[n] = value;
    if (at >= release.size() || release[at] != '.') break;
    ++at;
  }
  return numbers;
}

}  // namespace

std::string GetOsDescription(const platform::OsVersionData& system, int16_t& platformCode) {
  platformCode = 0;
  const std::vector<uint32_t> numbers = ReleaseNumbers(system.release, 3);
  // The build is the release's third number, its patch level: the number that tells two
  // kernels of one major.minor apart.
  return "Platform: " + system.name + "\r\nVersion: " + std::to_string(numbers[0]) + "." +
         std::to_string(numbers[1]) + "\r\nBuild: " + std::to_string(numbers[2] & 0xFFFF);
}

}  // namespace tessaly
