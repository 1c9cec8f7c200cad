#pragma once
// The version check of stored classes that have one.

#include <stdexcept>

namespace ky
{

/// Throws std::runtime_error "Obsolete software" when an archive holds a class version newer
/// than this program can read.
inline void checkClassVersion(unsigned int storedVersion, unsigned int newestKnown)
{
    if (storedVersion > newestKnown)
        throw std::runtime_error("Obsolete software");
}

} // namespace ky
