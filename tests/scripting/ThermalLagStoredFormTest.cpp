// The lag results and the transient series of real runs reload from both archive kinds, in a
// results map as a project stores them.

#include "ThermalLagTestSupport.h"

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "heat_conduction_2d/simulation/DynamicLagResultsSerialization.h"
#include "heat_conduction_2d/simulation/ResultAnyTypes.h"
#include "sim/fem/SimulationResult.h"
#include "support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace thermal_lag_stored_form
{

using namespace ky;
using namespace ky::heat_conduction_2d;
using thermal_lag_script::LagPtr;

// Saves the results as a boost::any inside a map and loads them into a fresh one, so the type must
// be registered with the any serialization before the call. The pointer form of any_cast gives
// null when the entry comes back as another type, and the function then returns a null LagPtr; a
// missing key makes at() throw.
template <class OArchive, class IArchive> LagPtr reloaded(const LagPtr& lag)
{
    parameter_map_t map;
    map["dynamic_lag"] = lag;
    const std::string bytes = test::saveToBytes<OArchive>(map);
    parameter_map_t back;
    test::loadFromBytes<IArchive>(bytes, back);
    const LagPtr* held = boost::any_cast<LagPtr>(&back.at("dynamic_lag"));
    return held ? *held : LagPtr();
}

// Compares with exact equality, doubles included, so an archive that rounds even the last digit
// fails. The ASSERT on the sizes leaves only this function, which must therefore return void; it
// also keeps the loop from indexing past the end of `b`.
void expectSame(const DynamicLagResults& a, const DynamicLagResults& b)
{
    EXPECT_EQ(a.dynamic_u_modulus, b.dynamic_u_modulus);
    EXPECT_EQ(a.dynamic_u_time_shift, b.dynamic_u_time_shift);
    EXPECT_EQ(a.dynamic_u_attenuation, b.dynamic_u_attenuation);
    EXPECT_EQ(a.y_11_modulus, b.y_11_modulus);
    EXPECT_EQ(a.y_11_argument, b.y_11_argument);
    EXPECT_EQ(a.y_22_modulus, b.y_22_modulus);
    EXPECT_EQ(a.y_22_argument, b.y_22_argument);
    EXPECT_EQ(a.k_1, b.k_1);
    EXPECT_EQ(a.k_2, b.k_2);
    EXPECT_EQ(a.period_length, b.period_length);
    EXPECT_EQ(a.settled, b.settled);
    ASSERT_EQ(a.sub_results.size(), b.sub_results.size());
    for (std::size_t i = 0; i < a.sub_results.size(); ++i)
    {
        SCOPED_TRACE(i);
        const DynamicLagSubResults &x = a.sub_results[i], &y = b.sub_results[i];
        EXPECT_EQ(x.z_modulus, y.z_modulus);
        EXPECT_EQ(x.z_argument, y.z_argument);
        EXPECT_EQ(x.in_t_max, y.in_t_max);
        EXPECT_EQ(x.in_t_max_time, y.in_t_max_time);
        EXPECT_EQ(x.in_qr_max, y.in_qr_max);
        EXPECT_EQ(x.in_qr_max_time, y.in_qr_max_time);
        EXPECT_EQ(x.ex_t_max, y.ex_t_max);
        EXPECT_EQ(x.ex_t_max_time, y.ex_t_max_time);
        EXPECT_EQ(x.ex_qr_min, y.ex_qr_min);
        EXPECT_EQ(x.ex_qr_min_time, y.ex_qr_min_time);
        EXPECT_EQ(x.in_t_samples, y.in_t_samples);
        EXPECT_EQ(x.ex_t_samples, y.ex_t_samples);
        EXPECT_EQ(x.in_qr_samples, y.in_qr_samples);
        EXPECT_EQ(x.ex_qr_samples, y.ex_qr_samples);
    }
}

TEST(ThermalLagStoredForm, ResultsOfALagRunReloadExactlyInBothKinds)
{
    // Comes before the first save, as the map holds the results behind a boost::any and the
    // archives need to know the type.
    registerDynamicLagResultsAnyType();
    const LagPtr lag = thermal_lag_script::lagOfWall(
        {{L"EPS", 0.10, 0.04, 25, 1450}, {L"Concrete", 0.20, 2.3, 2300, 1000}}, "low");
    ASSERT_TRUE(lag);
    // These checks keep the comparison from passing on nothing: empty series or figures left at
    // zero would also come back equal.
    ASSERT_EQ(lag->sub_results.size(), 4u);
    ASSERT_FALSE(lag->sub_results[0].in_qr_samples.empty());
    EXPECT_GT(lag->k_1, 0.0);

    const LagPtr text = reloaded<TextOArchive, TextIArchive>(lag);
    ASSERT_TRUE(text);
    expectSame(*lag, *text);
    const LagPtr binary = reloaded<BinaryOArchive, BinaryIArchive>(lag);
    ASSERT_TRUE(binary);
    expectSame(*lag, *binary);

    // Figures never settled stay so.
    lag->settled = false;
    // The flag was changed through the shared pointer after the first reloads, so both archives
    // are written anew. expectSame alone would only have covered the value the run happened to
    // give.
    for (const LagPtr& back : {reloaded<TextOArchive, TextIArchive>(lag),
                               reloaded<BinaryOArchive, BinaryIArchive>(lag)})
    {
        ASSERT_TRUE(back);
        EXPECT_FALSE(back->settled);
    }
}

// The steps of a transient series, their times and the series behind the charts come back;
// step temperatures as the stored form keeps them (single precision).
TEST(ThermalLagStoredForm, TransientSeriesReloadInBothKinds)
{
    registerResultAnySerializers();
    // This is a plain TEST without the Python fixture, so the interpreter has to be brought up by
    // hand before the scripts run; in the test above lagOfWall does it.
    TermivoTest::ensurePython();
    thermal_lag_script::LagProject project;
    // The outside air falls from 0 to -5 °C in the first hour and holds there for the second, with
    // the inside at 0 °C. It is this curve that makes the scripts produce a transient series.
    project.buildWallWith({{L"Slab", 0.2, 1.0, 2000, 1000}},
                          {thermal_lag_script::defaultScriptText("simulation.py"),
                           thermal_lag_script::defaultScriptText("results.py")},
                          thermal_lag_script::slabBoundaries(thermal_lag_script::linearCurve(
                              {{0.0, 0.0}, {3600.0, -5.0}, {7200.0, -5.0}})));
    project.settingsGroup("transient")["precision"] = std::string("low");
    // buildWallWith switches compute_lag on, so this must follow it. The lag runs add nothing to
    // the entries checked here.
    project.settingsGroup("transient")["compute_lag"] = false;
    auto node = project.graph->getSimulatorValidator();
    ASSERT_TRUE(node->validate());
    // The series comes after the three cases; with fixed air and no lag runs kept there would be
    // no entry under this key.
    const parameter_map_t* series = findParameterMap("simulation_4", node->getParameterMap());
    ASSERT_TRUE(series);
    parameter_map_t stored;
    // Only the entries under test are stored. at() throws on an absent key, so a series lacking
    // one fails here and not after the reload.
    for (const char* key : {"dynamic_steps", "dynamic_start_time", "dynamic_end_time",
                            "transient_response", "transient_flows"})
        stored[key] = series->at(key);

    typedef boost::shared_ptr<SimulationResult<double>> result_ptr_t;
    // Unpacks the steps: a vector of any, each holding a map whose "simulation_result" is a shared
    // pointer. The reference casts throw when a type differs, so a reload that changes the nesting
    // fails the test as well.
    const auto stepResults = [](const parameter_map_t& map)
    {
        std::vector<result_ptr_t> out;
        for (const boost::any& s :
             boost::any_cast<const std::vector<boost::any>&>(map.at("dynamic_steps")))
            out.push_back(boost::any_cast<result_ptr_t>(
                boost::any_cast<const parameter_map_t&>(s).at("simulation_result")));
        return out;
    };
    const std::vector<result_ptr_t> before = stepResults(stored);
    // Pins the step count, so the loop in `check` cannot pass over an empty series.
    ASSERT_EQ(before.size(), 24u);
    // An ASSERT in this lambda leaves only the lambda, so a failure in the text form still lets
    // the binary form be checked.
    const auto check = [&](const parameter_map_t& back)
    {
        EXPECT_EQ(boost::any_cast<double>(back.at("dynamic_start_time")),
                  boost::any_cast<double>(stored.at("dynamic_start_time")));
        EXPECT_EQ(boost::any_cast<double>(back.at("dynamic_end_time")),
                  boost::any_cast<double>(stored.at("dynamic_end_time")));
        const std::vector<result_ptr_t> after = stepResults(back);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t j = 0; j < after.size(); ++j)
        {
            ASSERT_TRUE(after[j] && before[j]);
            ASSERT_EQ(after[j]->temperatures.size(), before[j]->temperatures.size());
            // Both sides are narrowed to float because a double such as 0.1 does not survive
            // single precision unchanged; comparing the doubles directly would fail on a correct
            // reload.
            for (std::size_t n = 0; n < after[j]->temperatures.size(); ++n)
                EXPECT_FLOAT_EQ(static_cast<float>(after[j]->temperatures[n]),
                                static_cast<float>(before[j]->temperatures[n]));
        }
        const parameter_map_t& a = *findParameterMap("transient_response", back);
        const parameter_map_t& b = *findParameterMap("transient_response", stored);
        EXPECT_EQ(thermal_lag_script::numberList(a, "time"),
                  thermal_lag_script::numberList(b, "time"));
        EXPECT_TRUE(back.count("transient_flows"));
    };
    // Each archive kind loads into its own empty map, so entries left by the text reload cannot
    // hide something the binary one lost.
    parameter_map_t text, binary;
    test::loadFromBytes<TextIArchive>(test::saveToBytes<TextOArchive>(stored), text);
    check(text);
    test::loadFromBytes<BinaryIArchive>(test::saveToBytes<BinaryOArchive>(stored), binary);
    check(binary);
}

} // namespace thermal_lag_stored_form
