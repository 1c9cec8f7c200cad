#pragma once
// Wall strips run by the default scripts (their thermal lag, their transient series), and the
// one-dimensional slab solution they are checked against, for the tests of this folder.

#include "PythonTestSupport.h"

#include "core/InterpolationCurveBuilder.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "heat_conduction_2d/simulation/SimulationTestSupport.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"
#include "scripting/SimulationContext.h"
#include "scripting/SimulationTask.h"
#include "support/AirBoundaries.h"
#include "support/SectionFixtures.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace thermal_lag_script
{

/// One homogeneous layer: thickness (m), λ (W/(m K)), ρ (kg/m³), c (J/(kg K)).
struct Layer
{
    const wchar_t* name;
    double d, lambda, rho, c;
};

typedef boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults> LagPtr;

/// The lag results of a 0.1 m strip of `layers` (from the inside; Rsi 0.13, Rse 0.04,
/// adiabatic sides) run by the default scripts at "lag_precision" `precision`; null when the
/// run left none.
LagPtr lagOfWall(const std::vector<Layer>& layers, const std::string& precision);

using namespace ky;
using namespace ky::heat_conduction_2d;
typedef math::vec2<double> vec2;

/// Surface resistances of the strips and the strip's width (m).
const double rsi = 0.13, rse = 0.04, strip = 0.1;

inline std::string defaultScriptText(const char* name)
{
    const std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream in(root / "data" / "ScriptEditor" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// An empty drawing run by the scripts `texts`, one task each, their output into `sink`; null
/// when a text is empty (a script not found).
inline boost::shared_ptr<ValidatorGraph<double>>
scriptedGraph(const std::vector<std::string>& texts,
              const boost::shared_ptr<Termivo::SimulationContext>& context,
              const boost::shared_ptr<TermivoTest::CollectingSink>& sink)
{
    ValidatorGraph<double>::task_list_t tasks;
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        const std::string text = texts[i];
        EXPECT_FALSE(text.empty()) << "script " << i;
        if (text.empty())
            return nullptr;
        auto task = boost::make_shared<Termivo::SimulationTask>(
            static_cast<int>(i), "script " + std::to_string(i),
            [text](std::string& out) { out = text; });
        task->setOutputSink(sink);
        tasks.push_back(task);
    }
    auto library = boost::make_shared<image::ImageLibrary>();
    auto graph =
        boost::make_shared<ValidatorGraph<double>>(vec2(2.0, 2.0), tasks, context, library);
    context->setValidatorGraph(graph);
    context->setImageLibrary(library);
    return graph;
}

/// A project of one wall strip run by scripts.
struct LagProject
{
    boost::shared_ptr<Termivo::SimulationContext> context =
        boost::make_shared<Termivo::SimulationContext>(std::vector<ClimaticData>());
    boost::shared_ptr<TermivoTest::CollectingSink> sink =
        boost::make_shared<TermivoTest::CollectingSink>();
    boost::shared_ptr<ValidatorGraph<double>> graph;

    /// An empty drawing run by the scripts `texts`, one task each; no graph when one is empty.
    void makeGraph(const std::vector<std::string>& texts)
    {
        graph = scriptedGraph(texts, context, sink);
    }

    /// Runs the scripts; whether they ran (what they printed in the failure when not).
    bool runScripts()
    {
        const bool valid = graph->getSimulatorValidator()->validate();
        const std::wstring output = sink->text();
        EXPECT_TRUE(valid) << std::string(output.begin(), output.end());
        return valid;
    }

    /// A 0.1 m strip of the wall, inside air (20 °C, Rsi) at y = 0, outside air (0 °C, Rse)
    /// at the last layer's face, adiabatic sides; "Compute thermal lag" on.
    void buildWall(const std::vector<Layer>& layers)
    {
        buildWallWith(layers,
                      {defaultScriptText("simulation.py"), defaultScriptText("results.py")});
    }

    /// The same wall run by the scripts `texts`; `boundaries` (ids 0 inside, 1 outside) in
    /// place of the inside at 20 °C and the outside at 0 °C when given.
    void buildWallWith(const std::vector<Layer>& layers, const std::vector<std::string>& texts,
                       std::vector<parameter_map_t> boundaries = {})
    {
        section_fixtures::Section s;
        s.name = "wall";
        double y = 0.0;
        for (const Layer& l : layers)
        {
            Material m = section_fixtures::material(l.name, l.lambda);
            m.volumetricMass = l.rho;
            m.specificThermalCapacity = l.c;
            s.regions.push_back(
                {"layer", m, section_fixtures::rectangle(0, y, strip, y + l.d), {}});
            y += l.d;
        }
        s.min = vec2(0, 0);
        s.max = vec2(strip, y);

        makeGraph(texts);
        ASSERT_TRUE(graph);
        ASSERT_TRUE(vgs_test::drawSection(*graph, s, sim_test::sides(strip, y, -1, -1, 0, 1), 0));
        auto dictionary = graph->getDictionaryValidator(0, 0, 0);
        ASSERT_TRUE(dictionary);
        if (boundaries.empty())
            boundaries = {air_boundaries::airBoundary(0, 20.0, rsi),
                          air_boundaries::airBoundary(1, 0.0, rse)};
        air_boundaries::addBoundaries(*dictionary, boundaries);
        settingsGroup("transient")["compute_lag"] = true;
        // The dew and mould runs play no part here.
        settingsGroup("flows")["compute_dew"] = false;
        // One steady solve: the mesh is then the one refined for the penetration depths alone,
        // which is what the lag's accuracy rests on (the estimator would refine a 1-D field
        // only for its own growth rule).
        settingsGroup("simulation_settings")["quality"] = std::string("low");
    }

    parameter_map_t& settingsGroup(const char* name)
    {
        auto node = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
            graph->getDictionaryValidator(0, 0, 0)
                ->get("algorithm_parameters", "simulation")
                .lock());
        EXPECT_TRUE(node);
        parameter_map_t* group = findParameterMap(name, node->getParameterMap());
        EXPECT_TRUE(group) << name;
        return *group;
    }

    LagPtr lagResults()
    {
        runScripts();
        auto node = graph->getSimulatorValidator();
        const parameter_map_t* first = findParameterMap("simulation_1", node->getParameterMap());
        if (!first || !first->count("dynamic_lag"))
            return LagPtr();
        const LagPtr* lag = boost::any_cast<LagPtr>(&first->at("dynamic_lag"));
        return lag ? *lag : LagPtr();
    }
};

/// Roots of (β² − Hi He) sin βL − β (Hi + He) cos βL below `count` · π / L, in order.
inline std::vector<double> slabEigenvalues(double hi, double he, double length, int count)
{
    const auto f = [&](double b)
    { return (b * b - hi * he) * std::sin(b * length) - b * (hi + he) * std::cos(b * length); };
    std::vector<double> roots;
    const double top = count * M_PI / length;
    const int scan = 200 * count;
    for (int i = 0; i < scan; ++i)
    {
        double a = top * i / scan + 1e-12, b = top * (i + 1) / scan;
        if (f(a) * f(b) > 0)
            continue;
        for (int it = 0; it < 200; ++it)
        {
            const double m = 0.5 * (a + b);
            (f(a) * f(m) <= 0 ? b : a) = m;
        }
        roots.push_back(0.5 * (a + b));
    }
    return roots;
}

inline std::vector<double> numberList(const parameter_map_t& map, const char* key)
{
    std::vector<double> out;
    const auto it = map.find(key);
    if (it != map.end())
        if (const auto* list = boost::any_cast<std::vector<boost::any>>(&it->second))
            for (const boost::any& v : *list)
            {
                double x = 0;
                if (anyToDouble(v, x))
                    out.push_back(x);
            }
    return out;
}

typedef numeric::InterpolationCurveBuilder<double> curve_t;

/// A piecewise linear curve through (time, value) points.
inline curve_t linearCurve(const std::vector<std::pair<double, double>>& points)
{
    curve_t curve;
    for (const auto& p : points)
    {
        curve_t::key_t key;
        key.time = p.first;
        key.value = p.second;
        key.in_tangent_type = key.out_tangent_type = 1; // linear
        curve.addKey(key);
    }
    return curve;
}

/// Inside air at 0 °C; outside air whose `prefix` ("air_temperature" or "humidity") has the
/// kind `type` on every page, with `curve` as its curve and monthly values 0, -1, ... -11;
/// the outside at 0 °C and no curve when `curve` has no key.
inline std::vector<parameter_map_t> slabBoundaries(const curve_t& curve, const char* type = "curve",
                                                   const std::string& prefix = "air_temperature")
{
    parameter_map_t outside = air_boundaries::airBoundary(1, 0.0, rse);
    if (!curve.keys.empty())
        for (const char* page : {"flows", "dew", "mold"})
        {
            parameter_map_t& p = *findParameterMap(page, outside);
            p[prefix + "_type"] = std::string(type);
            p[prefix + "_curve"] = curve;
            std::vector<float> months(12);
            for (int k = 0; k < 12; ++k)
                months[k] = static_cast<float>(-k);
            p[prefix + "_per_month"] = months;
        }
    return {air_boundaries::airBoundary(0, 0.0, rsi), outside};
}

} // namespace thermal_lag_script
