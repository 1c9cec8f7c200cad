#pragma once
// How a task runner reads the progress reports of one validator run.

#include "core/AlgorithmValidator.h"

#include <string>

namespace ky
{

/// Accumulates (steps, message) reports of one run of `root`. The first report takes
/// root->totalProgressWeight() as the total (on the calling thread, which must own
/// the graph: the validating thread); steps >= 0 add to the steps done; -N restarts
/// with 0 done out of N; a non-empty message replaces the text.
class AlgorithmValidatorProgress
{
public:
    explicit AlgorithmValidatorProgress(AlgorithmValidatorPtr root);

    void report(int steps, const std::wstring& message);

    /// steps done * 100 / total; 0 while the total is not positive.
    int percent() const;
    long long stepsDone() const { return done; }
    long long total() const { return totalSteps; }
    const std::wstring& message() const { return text; }

private:
    AlgorithmValidatorPtr root;
    bool started = false;
    long long done = 0;
    long long totalSteps = 0;
    std::wstring text;
};

} // namespace ky
