#pragma once
// The window frame of the report journeys, 20 / 0 degC, its insulation panel crossed by one
// section element, with its thermal lag asked for and its runs kept, at the lowest cost. Its
// materials carry no heat capacity: the lag run warns of them first.

#include "support/AirBoundaries.h"
#include "support/SectionFixtures.h"

#include "merge/MergeTestSupport.h"

#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lag_frame
{

/// Saves the frame at `path`: the element named `element`, the inside air (id 0, below)
/// `inside` and the outside air (id 1, above) `outside`.
inline void save(const std::string& path, const wchar_t* element, const wchar_t* inside,
                 const wchar_t* outside)
{
    typedef ky::math::vec2<double> vec2;
    const double from = 0.06, to = 0.25, bottom = 0.02, top = 0.048;
    Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
    merge_test::project_ptr project = merge_test::makeProject();
    merge_test::draw(
        *project, section_fixtures::windowFrame(),
        [&](const vec2& a, const vec2& b)
        {
            const vec2 m = (a + b) * 0.5;
            if (std::fabs(a.x - b.x) < 1e-12 &&
                (std::fabs(m.x) < 1e-12 || std::fabs(m.x - to) < 1e-12))
                return -1;
            return m.y < (bottom + top) / 2 ? 0 : 1;
        },
        {air_boundaries::airBoundary(0, 20.0, 0.13, inside),
         air_boundaries::airBoundary(1, 0.0, 0.04, outside)},
        1);
    merge_test::addPanelElement(*project, from, to, bottom, top, element);
    project->setDefaultScripts();

    auto node = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
        project->getValidatorGraph()
            ->getDictionaryValidator(0, 0, 0)
            ->get("algorithm_parameters", "simulation")
            .lock());
    ASSERT_TRUE(node);
    parameter_map_t& settings = node->getParameterMap();
    (*ky::findParameterMap("transient", settings))["compute_lag"] = true;
    (*ky::findParameterMap("transient", settings))["discard_lag_simulation"] = false;
    (*ky::findParameterMap("transient", settings))["lag_precision"] = std::string("low");
    (*ky::findParameterMap("flows", settings))["compute_dew"] = false;
    (*ky::findParameterMap("simulation_settings", settings))["quality"] = std::string("low");
    std::string error;
    ASSERT_TRUE(project->save(std::wstring(path.begin(), path.end()), 0, &error)) << error;
}

} // namespace lag_frame
