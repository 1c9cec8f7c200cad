#include "core/AlgorithmValidatorProgress.h"

#include <utility>

namespace ky
{

AlgorithmValidatorProgress::AlgorithmValidatorProgress(AlgorithmValidatorPtr root_)
    : root(std::move(root_))
{
}

void AlgorithmValidatorProgress::report(int steps, const std::wstring& message)
{
    if (!started)
    {
        started = true;
        totalSteps = root ? root->totalProgressWeight() : 0;
    }
    if (steps >= 0)
    {
        done += steps;
    }
    else
    {
        done = 0;
        totalSteps = -static_cast<long long>(steps);
    }
    if (!message.empty())
        text = message;
}

int AlgorithmValidatorProgress::percent() const
{
    // A run whose nodes declare no steps has nothing to divide by.
    if (totalSteps <= 0)
        return 0;
    return static_cast<int>(done * 100 / totalSteps);
}

} // namespace ky
