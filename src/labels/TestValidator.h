#pragma once
// A node with nothing in it, kept only so that files naming its stored key still load. The
// program never creates one.

#include "core/AlgorithmValidator.h"

namespace Termivo
{

class Test : public ky::AlgorithmValidator
{
public:
    int progressWeight() override { return 1; }
};

} // namespace Termivo
