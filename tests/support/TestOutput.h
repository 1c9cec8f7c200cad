#pragma once
// Where a test writes what a person may look at (screenshots, charts): its folder of the build
// tree (TERMIVO_TEST_OUTPUT, set for every test executable), whatever folder the test was
// started from. Pictures never land in the sources.

#include <string>

namespace termivo_test
{

/// `name` inside the test output folder; a path that is already absolute is kept.
inline std::string testOutputPath(const std::string& name)
{
    if (!name.empty() && name.front() == '/')
        return name;
    return std::string(TERMIVO_TEST_OUTPUT) + "/" + name;
}

} // namespace termivo_test
