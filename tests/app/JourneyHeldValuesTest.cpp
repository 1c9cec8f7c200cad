// File > Open of a project an earlier release saved with values its fields let through (an air
// temperature of 1e30 °C): the program opens it with the value held to the range the fields
// keep, says so in one message naming the boundary, the key and both numbers, and its stored
// results are out of date.

#include "support/Journey.h"

#include "app/MainFrame.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"

#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <string>

namespace
{

using termivo_journey::JourneyTest;

class JourneyHeldValues : public JourneyTest
{
protected:
    /// The flows map of the boundary whose flows air temperature is `temperature`; null when
    /// none is.
    parameter_map_t* flowsAt(double temperature)
    {
        auto dictionary = frame().project->getValidatorGraph()->getDictionaryValidator(0, 0, 0);
        for (const auto& entry : dictionary->getGroup("boundaries"))
        {
            auto node = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
                entry.second.lock());
            parameter_map_t* flows =
                node ? ky::findParameterMap("flows", node->getParameterMap()) : nullptr;
            double t = 0;
            if (flows && ky::getDoubleParameter("air_temperature", *flows, t) && t == temperature)
                return flows;
        }
        return nullptr;
    }
};

TEST_F(JourneyHeldValues, AFileHoldingAnOutOfRangeValueOpensHeldWithOneMessage)
{
    setGridSize("0.1");
    showWorld(-0.1, -0.1, 1.1, 0.4);
    drawRectangle(0.0, 0.0, 1.0, 0.3, "Set heat flow direction hint from top to bottom");
    fillWith("1", 0.5, 0.15);
    assignAir(0.5, 0.0, 0.5, 0.3);
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    waitTasks();
    ASSERT_FALSE(frame().project->getResultsState().isOutOfDate());

    // What an earlier release's boundary page stored: nothing marked it.
    parameter_map_t* inside = flowsAt(20.0);
    ASSERT_TRUE(inside);
    (*inside)["air_temperature"] = 1e30;
    // A run replaces the whole map: the mark tells whether the results were made again.
    frame().project->getValidatorGraph()->getSimulatorValidator()->getParameterMap()["kept"] = true;
    const std::string file = tempPath("held.svp");
    dialogs().file(file);
    menu("File", "Save as...");

    const std::wstring heading = L"These values of the file were outside the range";
    ASSERT_FALSE(dialogs().saw(heading));
    dialogs().answer(L"Do you want to load setting from project?", wxID_NO);
    dialogs().file(file);
    menu("File", "Open...");
    waitTasks();

    const auto& shown = dialogs().shown;
    EXPECT_EQ(1, std::count_if(shown.begin(), shown.end(),
                               [&](const std::wstring& text)
                               { return text.find(heading) != std::wstring::npos; }))
        << dialogs().takeShown();
    EXPECT_TRUE(dialogs().saw(L"flows air_temperature: 1e+30 \u2192 1000"));
    EXPECT_TRUE(flowsAt(1000.0)) << "held to the range the field keeps";
    // The stored results depended on the value: out of date, or made again by the page's
    // automatic run.
    const bool remade =
        !frame().project->getValidatorGraph()->getSimulatorValidator()->getParameterMap().count(
            "kept");
    EXPECT_TRUE(remade || frame().project->getResultsState().isOutOfDate());
    screenshot("journey_held_values");
}

} // namespace
