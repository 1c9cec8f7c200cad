/*
 * Joins the three version constants with dots into one string, without zero padding.
 */
#include "project/SoftwareVersion.h"

namespace Termivo
{

std::string softwareVersionString()
{
    return std::to_string(kSoftwareVersionMajor) + "." + std::to_string(kSoftwareVersionMinor) +
           "." + std::to_string(kSoftwareVersionRevision);
}

} // namespace Termivo
