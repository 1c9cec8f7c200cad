// The state of a project's results: the strongest cause of their being out of date is named,
// a failure's reason stands beside it, and only a success or another project clears both.

#include "project/ResultsState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Termivo::ResultsState;
using Cause = ResultsState::Cause;

TEST(ResultsState, TheStrongestCauseStandsUntilASuccessOrAnotherProject)
{
    struct Case
    {
        std::vector<Cause> marks;
        Cause named;
    };
    const Case cases[] = {
        {{}, Cause::Current},
        {{Cause::ProjectChanged}, Cause::ProjectChanged},
        {{Cause::ProjectChanged, Cause::SettingChanged}, Cause::SettingChanged},
        {{Cause::SettingChanged, Cause::ProjectChanged}, Cause::SettingChanged},
        {{Cause::EarlierVersion, Cause::ProjectChanged}, Cause::EarlierVersion},
        {{Cause::Current}, Cause::Current},
    };
    for (const Case& c : cases)
    {
        ResultsState state;
        for (Cause mark : c.marks)
            state.markOutOfDate(mark);
        EXPECT_EQ(state.cause(), c.named) << c.marks.size();
        state.markCurrent();
        EXPECT_FALSE(state.isOutOfDate());
    }
}

TEST(ResultsState, AFailureKeepsItsReasonAndMarksTheResultsUntilASuccess)
{
    ResultsState state;
    int changes = 0;
    state.setListener([&] { ++changes; });
    state.markFailed(L"The scripts were not allowed.");
    EXPECT_EQ(state.cause(), Cause::ProjectChanged);
    EXPECT_EQ(state.failure(), L"The scripts were not allowed.");
    // A stronger cause named later keeps the reason.
    state.markOutOfDate(Cause::SettingChanged);
    EXPECT_EQ(state.cause(), Cause::SettingChanged);
    EXPECT_EQ(state.failure(), L"The scripts were not allowed.");
    state.reset();
    EXPECT_EQ(state.cause(), Cause::Current);
    EXPECT_TRUE(state.failure().empty());
    EXPECT_EQ(changes, 3);
    // A cause already standing changes nothing, and says nothing.
    state.markOutOfDate(Cause::ProjectChanged);
    state.markOutOfDate(Cause::ProjectChanged);
    EXPECT_EQ(changes, 4);
}

} // namespace
