#pragma once
// A solved section for the sample labels: a 1 m x 0.5 m block of "Brick", conductivity
// 1 W/(m K), between 0 °C (left) and 20 °C (right), adiabatic above and below, so T = 20 x °C
// and the heat flux is 20 W/m² everywhere. The simulation node holds it as "simulation_1".

#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"

namespace labels_test
{

inline boost::shared_ptr<ky::heat_conduction_2d::SimulatorValidator> solvedBlock()
{
    vgs_test::Project project(vgs_test::block(1.0, 0.5, section_fixtures::material(L"Brick", 1.0)),
                              sim_test::sides(1.0, 0.5, 0, 1, -1, -1));
    parameter_map_t results;
    ParameterVector descriptors;
    if (!project.run({sim_test::fixedTemperature(0, 0.0), sim_test::fixedTemperature(1, 20.0)},
                     results, descriptors))
        return nullptr;
    auto simulation = boost::make_shared<ky::heat_conduction_2d::SimulatorValidator>("simulation");
    simulation->getParameterMap()["simulation_1"] = results;
    return simulation;
}

} // namespace labels_test
