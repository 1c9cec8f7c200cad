#pragma once
// The version of this program: shown by the application and written into project headers.

#include <string>

namespace Termivo
{

constexpr int kSoftwareVersionMajor = 2;
constexpr int kSoftwareVersionMinor = 0;
constexpr int kSoftwareVersionRevision = 9;

/// "2.0.9".
std::string softwareVersionString();

} // namespace Termivo
