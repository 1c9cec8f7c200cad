// The window tests that simulate run the project's scripts. The interpreter starts once per
// process and cannot start again after it ends, so it starts before the first suite and stays
// until the process ends, whatever order the suites of a shard run in.

#include "scripting/PythonInterpreter.h"

#include <gtest/gtest.h>

namespace
{

class InterpreterEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { Termivo::initializePython(); }
};

::testing::Environment* const interpreterEnvironment =
    ::testing::AddGlobalTestEnvironment(new InterpreterEnvironment);

} // namespace
