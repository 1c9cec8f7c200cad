// The result keys of the any-value store: all sixteen keys in both archive kinds, the "reults"
// spellings read like "results" and written as "results", null and shared pointers as they
// were, derived records behind base pointers, the dictionary node kept alive by its owner in
// the same archive, a project run of EN ISO 10211 case 2 saved and reloaded with its
// temperatures, and a fuzzed result archive refused cleanly.

#include "core/SharedPtrSerialization.h"

#include "heat_conduction_2d/simulation/ResultAnyTypes.h"

#include "ValidatorGraphSimulatorTestSupport.h"

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "core/ValidatorSerialization.h"
#include "heat_conduction_2d/DrawingGraphsSerialization.h"
#include "heat_conduction_2d/simulation/DynamicLagResultsSerialization.h"
#include "heat_conduction_2d/simulation/FieldSampling.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInputSerialization.h"
#include "heat_conduction_2d/simulation/SectionElementSerialization.h"
#include "heat_conduction_2d/simulation/SimulationAnalysisSerialization.h"
#include "sim/fem/SimulationDataSerialization.h"
#include "sim/fem/SimulationResultSerialization.h"
#include "support/ArchiveFuzz.h"
#include "support/ArchiveRoundTrip.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{

using namespace ky;
using namespace ky::heat_conduction_2d;
typedef math::vec2<double> vec2;

// Fixture of the tests below. The serializers are registered once, before the first test of the
// suite, so that values of these types held in a boost::any can be written and read by key.
class ResultAnyTypes : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { registerResultAnySerializers(); }
};

// Writes the items one after another into a single archive. Pointers shared between items keep
// their identity that way, and load must name the same types in the same order.
template <class OArchive, class... T> std::string save(const T&... items)
{
    return test::saveToBytes<OArchive>(items...);
}

template <class IArchive, class... T> void load(const std::string& bytes, T&... items)
{
    test::loadFromBytes<IArchive>(bytes, items...);
}

// Picks the archive kind at run time, so one test body can loop over both; the bytes must be read
// back by loadIn with the same flag.
template <class... T> std::string saveIn(bool binary, const T&... items)
{
    return binary ? save<BinaryOArchive>(items...) : save<TextOArchive>(items...);
}

template <class... T> void loadIn(bool binary, const std::string& bytes, T&... items)
{
    if (binary)
        load<BinaryIArchive>(bytes, items...);
    else
        load<TextIArchive>(bytes, items...);
}

/// The stored form of the string `key` in either kind: its length (a text token, or 4 bytes
/// little-endian) and its bytes.
std::string storedKey(bool binary, const std::string& key)
{
    if (!binary)
        return std::to_string(key.size()) + " " + key;
    std::string out(4, '\0');
    // The shifts give the low byte first on any host: a length of 300 is 0x12C and becomes 2C 01
    // 00 00. In text the same key is preceded by "300" and a space.
    const std::uint32_t n = static_cast<std::uint32_t>(key.size());
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return out + key;
}

bool holdsKey(bool binary, const std::string& bytes, const std::string& key)
{
    return bytes.find(storedKey(binary, key)) != std::string::npos;
}

// Returns the value under `name` as exactly T, with no conversion: a shared_ptr to a derived class
// is not found as a shared_ptr to its base. A missing name throws from at(), another type throws
// here, so a test stops with a message instead of reading through null. The reference lives as
// long as the map entry.
template <class T> const T& held(const parameter_map_t& map, const std::string& name)
{
    const T* value = boost::any_cast<T>(&map.at(name));
    if (!value)
        throw std::runtime_error(name + " holds another type");
    return *value;
}

/// One value of each of the twelve result types, under the key each is stored with.
parameter_map_t allResultTypes(const boost::shared_ptr<DictionaryAlgorithmValidator>& dictionary)
{
    parameter_map_t map;
    map["ky_boundary_graph_ptr_t"] = boost::make_shared<boundary_graph_t>();
    // The map does not own the node; the caller has to keep `dictionary` alive until the map is
    // saved.
    map["dictionary_algorithm_validator_w_ptr"] =
        boost::weak_ptr<DictionaryAlgorithmValidator>(dictionary);
    auto element = boost::make_shared<SectionElement>();
    element->width = 0.25;
    // The same element twice, so a load can show whether it comes back as one object or two.
    map["hc2d_section_element_ptr_vec"] = section_element_vector_t{element, element};
    auto plain = boost::make_shared<SectionElementResultsInput>();
    plain->result = L"\u00e8";
    map["hc2d_section_element_results_input_ptr"] = plain;
    auto g = boost::make_shared<SectionElementResultsInputGlaser13788>();
    g->condensation_unit = L"g/m\u00b2";
    map["hc2d_section_element_results_input_glaser_13788_ptr"] = g;
    auto s = boost::make_shared<SectionElementResultsInputGlaserSimulation>();
    s->total_condensation = 0.5;
    map["hc2d_section_element_results_input_glaser_simulation_ptr"] = s;
    auto sample = boost::make_shared<SectionElementResultsInputSample>();
    sample->samples = {{1, 2}};
    map["hc2d_section_element_results_input_sample_ptr"] = sample;
    auto lag = boost::make_shared<DynamicLagResults>();
    lag->period_length = 86400;
    lag->sub_results.resize(1);
    lag->sub_results[0].in_t_samples = {1, 2, 3};
    map["hc2d_dynamic_lag_results_ptr"] = lag;
    Material m;
    m.name = L"Laterizio";
    map["ky_hc2d_material_vector"] = std::vector<Material>{m, m};
    map["ky_hc2d_simulation_data_ptr_t"] = boost::make_shared<SimulationData>();
    auto analysis = boost::make_shared<SimulationAnalysis>();
    analysis->global_analysis.q = 9.5;
    map["ky_hc2d_simulation_analysis_ptr_t"] = analysis;
    // Both temperatures are exact in single precision, so the round trip can be compared without a
    // tolerance.
    map["ky_hc2d_simulation_result_ptr_t"] =
        boost::make_shared<SimulationResult<double>>(1, 60.0, std::vector<double>{1.5, 2.5});
    return map;
}

TEST_F(ResultAnyTypes, EveryKeyRoundTripsInBothKinds)
{
    auto dictionary = boost::make_shared<DictionaryAlgorithmValidator>("dictionary");
    const parameter_map_t saved = allResultTypes(dictionary);
    // Twelve entries prove that no two types were put under the same key.
    ASSERT_EQ(saved.size(), 12u);
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        // The node's owner comes after the map: the weak pointer wrote the node in full.
        const std::string bytes = saveIn(binary, saved, dictionary);
        for (const auto& entry : saved)
            EXPECT_TRUE(holdsKey(binary, bytes, entry.first)) << entry.first;

        parameter_map_t loaded;
        boost::shared_ptr<DictionaryAlgorithmValidator> owner;
        loadIn(binary, bytes, loaded, owner);
        ASSERT_EQ(loaded.size(), saved.size());
        for (const auto& entry : saved)
            EXPECT_EQ(loaded.at(entry.first).type(), entry.second.type()) << entry.first;

        EXPECT_TRUE(held<boost::shared_ptr<boundary_graph_t>>(loaded, "ky_boundary_graph_ptr_t"));
        ASSERT_TRUE(owner);
        EXPECT_EQ(owner->getName(), "dictionary");
        // The loaded map holds only a weak pointer. That it locks to `owner` shows that both items
        // refer to one node and that the item read second keeps it alive.
        EXPECT_EQ(held<boost::weak_ptr<DictionaryAlgorithmValidator>>(
                      loaded, "dictionary_algorithm_validator_w_ptr")
                      .lock(),
                  owner);
        const auto& elements =
            held<section_element_vector_t>(loaded, "hc2d_section_element_ptr_vec");
        ASSERT_EQ(elements.size(), 2u);
        EXPECT_EQ(elements[0], elements[1]);
        EXPECT_EQ(elements[0]->width, 0.25);
        EXPECT_EQ(held<section_element_results_input_ptr_t>(
                      loaded, "hc2d_section_element_results_input_ptr")
                      ->result,
                  L"\u00e8");
        EXPECT_EQ(held<boost::shared_ptr<SectionElementResultsInputGlaser13788>>(
                      loaded, "hc2d_section_element_results_input_glaser_13788_ptr")
                      ->condensation_unit,
                  L"g/m\u00b2");
        EXPECT_EQ(held<boost::shared_ptr<SectionElementResultsInputGlaserSimulation>>(
                      loaded, "hc2d_section_element_results_input_glaser_simulation_ptr")
                      ->total_condensation,
                  0.5);
        EXPECT_EQ(held<boost::shared_ptr<SectionElementResultsInputSample>>(
                      loaded, "hc2d_section_element_results_input_sample_ptr")
                      ->samples,
                  (std::vector<std::vector<double>>{{1, 2}}));
        const auto& lag =
            held<boost::shared_ptr<DynamicLagResults>>(loaded, "hc2d_dynamic_lag_results_ptr");
        EXPECT_EQ(lag->period_length, 86400);
        ASSERT_EQ(lag->sub_results.size(), 1u);
        EXPECT_EQ(lag->sub_results[0].in_t_samples, (std::vector<double>{1, 2, 3}));
        const auto& materials = held<std::vector<Material>>(loaded, "ky_hc2d_material_vector");
        ASSERT_EQ(materials.size(), 2u);
        EXPECT_EQ(materials[1].name, L"Laterizio");
        EXPECT_TRUE(
            held<boost::shared_ptr<SimulationData>>(loaded, "ky_hc2d_simulation_data_ptr_t"));
        EXPECT_EQ(
            held<boost::shared_ptr<SimulationAnalysis>>(loaded, "ky_hc2d_simulation_analysis_ptr_t")
                ->global_analysis.q,
            9.5);
        const auto& result = held<boost::shared_ptr<SimulationResult<double>>>(
            loaded, "ky_hc2d_simulation_result_ptr_t");
        EXPECT_EQ(result->temperatures, (std::vector<double>{1.5, 2.5}));
        EXPECT_EQ(result->time, 60.0);
    }
}

TEST_F(ResultAnyTypes, MisspeltKeysReadLikeTheirCounterpartsAndAreWrittenCorrectly)
{
    // One pointer of each affected type. The names a to d are free; the type behind each value
    // decides the key it is stored with.
    parameter_map_t saved;
    saved["a"] = boost::make_shared<SectionElementResultsInput>();
    saved["b"] = boost::make_shared<SectionElementResultsInputGlaser13788>();
    saved["c"] = boost::make_shared<SectionElementResultsInputGlaserSimulation>();
    saved["d"] = boost::make_shared<SectionElementResultsInputSample>();
    const char* const keys[] = {"hc2d_section_element_results_input_ptr",
                                "hc2d_section_element_results_input_glaser_13788_ptr",
                                "hc2d_section_element_results_input_glaser_simulation_ptr",
                                "hc2d_section_element_results_input_sample_ptr"};
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        std::string bytes = saveIn(binary, saved);
        for (const char* key : keys)
        {
            // The stored length has to change with the spelling.
            // "hc2d_section_element_results_input_ptr" has 38 characters and the misspelt form 37,
            // so the length and the text are replaced together; with the old length the reader
            // would take one byte too many.
            std::string misspelt = key;
            misspelt.replace(misspelt.find("results"), 7, "reults");
            const std::string from = storedKey(binary, key);
            const std::size_t at = bytes.find(from);
            // Replacing at npos would throw, so the search result is asserted first. One
            // replacement per key is enough, as each type occurs once in the map; the check after
            // the loop confirms that none is left.
            ASSERT_NE(at, std::string::npos) << key;
            bytes.replace(at, from.size(), storedKey(binary, misspelt));
        }
        ASSERT_EQ(bytes.find("_results_"), std::string::npos);

        parameter_map_t loaded;
        loadIn(binary, bytes, loaded);
        ASSERT_EQ(loaded.size(), 4u);
        for (const auto& entry : saved)
            EXPECT_EQ(loaded.at(entry.first).type(), entry.second.type()) << entry.first;
        EXPECT_TRUE(held<boost::shared_ptr<SectionElementResultsInputGlaser13788>>(loaded, "b"));

        // The second save starts from the loaded values: the key follows the type held, not the
        // spelling it was read from.
        const std::string again = saveIn(binary, loaded);
        for (const char* key : keys)
            EXPECT_TRUE(holdsKey(binary, again, key)) << key;
        EXPECT_EQ(again.find("reults"), std::string::npos);
    }
}

TEST_F(ResultAnyTypes, PointersKeepNullnessSharingAndTheirDynamicType)
{
    auto analysis = boost::make_shared<SimulationAnalysis>();
    analysis->boundary_analysis.resize(2);
    parameter_map_t first, second;
    // A null pointer of a known type, which is not the same as an empty any: after loading, the
    // entry must still have its type and the pointer in it must be null.
    first["mesh"] = boost::shared_ptr<SimulationData>();
    // One analysis in two maps. Both are saved into the same archive, so the loaded maps must
    // again share one object; two separate archives would give two.
    first["analysis"] = analysis;
    second["analysis"] = analysis;
    auto sample = boost::make_shared<SectionElementResultsInputSample>();
    sample->samples = {{20, 19.5}};
    // The conversion makes the any hold a pointer to the base, so the entry is stored under the
    // base key. Assigning `sample` directly would store it under the sample key and leave the
    // derived type behind a base pointer untested.
    second["base"] = boost::shared_ptr<SectionElementResultsInput>(sample);
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string bytes = saveIn(binary, first, second);
        EXPECT_TRUE(holdsKey(binary, bytes, "ky_hc2d_simulation_data_ptr_t"));
        EXPECT_TRUE(holdsKey(binary, bytes, "hc2d_section_element_results_input_ptr"));
        // The entry's key names only the base, so the derived record needs a name of its own in
        // the bytes.
        EXPECT_TRUE(holdsKey(binary, bytes, "ky_heat_conduction_2d_seri_sample"));

        parameter_map_t a, b;
        loadIn(binary, bytes, a, b);
        ASSERT_FALSE(a.at("mesh").empty());
        EXPECT_FALSE(held<boost::shared_ptr<SimulationData>>(a, "mesh"));
        const auto& one = held<boost::shared_ptr<SimulationAnalysis>>(a, "analysis");
        ASSERT_TRUE(one);
        EXPECT_EQ(one, held<boost::shared_ptr<SimulationAnalysis>>(b, "analysis"));
        EXPECT_EQ(one->boundary_analysis.size(), 2u);
        const auto& base = held<section_element_results_input_ptr_t>(b, "base");
        // Asks the base pointer for the derived record; null here would mean that the load had
        // rebuilt a plain base object.
        const auto back = queryResultsInput<SectionElementResultsInputSample>(base);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->samples, sample->samples);
    }
}

/// EN ISO 10211 Annex C case 2, solved at the default quality.
struct Case2
{
    vgs_test::Project project{section_fixtures::en10211Case2(),
                              sim_test::sides(0.5, 0.0475, -1, -1, 0, 1)};
    parameter_map_t results;
    // The outcome of the run is kept in a flag because a constructor cannot use the ASSERT macros;
    // a test checks it before it touches `results`.
    bool solved = false;

    Case2()
    {
        ParameterVector descriptors;
        solved = project.run({sim_test::air(0, 20.0, 0.11), sim_test::air(1, 0.0, 0.06)}, results,
                             descriptors);
    }
};

struct ReferencePoint
{
    const char* name;
    double x, y, t;
};
const ReferencePoint kCase2Points[] = {
    {"A", 0, 0.0475, 7.1},      {"B", 0.5, 0.0475, 0.8}, {"C", 0, 0.0415, 7.9},
    {"D", 0.015, 0.0415, 6.3},  {"E", 0.5, 0.0415, 0.8}, {"F", 0, 0.0365, 16.4},
    {"G", 0.015, 0.0365, 16.3}, {"H", 0, 0, 16.8},       {"I", 0.5, 0, 18.3}};

/// The temperature at `p` from the mesh and result of a results map, the result refitted first
/// as its owner does after loading.
double sampledResult(const parameter_map_t& results, const ReferencePoint& p, bool* found)
{
    const auto mesh = held<boost::shared_ptr<SimulationData>>(results, "simulation_data");
    const auto result =
        held<boost::shared_ptr<SimulationResult<double>>>(results, "simulation_result");
    // The map is const but the object behind its pointer is not: the fit changes the result that
    // the map shares, and it is repeated for each point sampled.
    result->compute(*mesh, mesh->triangles(), mesh->cycles());
    // `found` tells a point that was located from one that was not, which a temperature alone
    // cannot.
    return temperatureAt(vec2(p.x, p.y), mesh, result,
                         held<boost::shared_ptr<boundary_graph_t>>(results, "boundary_graph"),
                         found);
}

TEST_F(ResultAnyTypes, En10211Case2ResultsReloadWithTheirTemperatures)
{
    Case2 run;
    ASSERT_TRUE(run.solved);
    ASSERT_TRUE(run.results.count("simulation_data"));
    ASSERT_TRUE(run.results.count("simulation_result"));
    std::vector<double> before;
    for (const ReferencePoint& p : kCase2Points)
    {
        bool found = false;
        // Values are taken in the order of kCase2Points, so before[i] belongs to point i in the
        // comparison below.
        before.push_back(sampledResult(run.results, p, &found));
        ASSERT_TRUE(found) << p.name;
        EXPECT_NEAR(p.t, before.back(), 0.1) << p.name;
    }
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        parameter_map_t loaded;
        // The whole results map makes the trip, so the mesh, the result and the boundary graph
        // used for sampling all come from the loaded copy.
        loadIn(binary, saveIn(binary, run.results), loaded);
        for (std::size_t i = 0; i < before.size(); ++i)
        {
            const ReferencePoint& p = kCase2Points[i];
            bool found = false;
            const double t = sampledResult(loaded, p, &found);
            ASSERT_TRUE(found) << p.name;
            // Nodal temperatures are stored in single precision.
            EXPECT_NEAR(before[i], t, 1e-5) << p.name;
            EXPECT_NEAR(p.t, t, 0.1) << p.name;
        }
        const auto analysis =
            held<boost::shared_ptr<SimulationAnalysis>>(loaded, "simulation_analysis");
        const auto original =
            held<boost::shared_ptr<SimulationAnalysis>>(run.results, "simulation_analysis");
        ASSERT_EQ(analysis->boundary_analysis.size(), original->boundary_analysis.size());
        // Unlike the temperatures, the face totals are compared exactly, in the text kind as well,
        // so they must be stored with full double precision.
        for (std::size_t i = 0; i < analysis->boundary_analysis.size(); ++i)
            EXPECT_EQ(analysis->boundary_analysis[i].q, original->boundary_analysis[i].q);
        // A loaded analysis has its totals but does not count as computed.
        EXPECT_FALSE(analysis->computed);
    }
}

TEST_F(ResultAnyTypes, DamagedResultArchivesAreRefusedCleanly)
{
    vgs_test::Project project(vgs_test::block(0.2, 0.1, section_fixtures::material(L"B", 1.0)),
                              sim_test::sides(0.2, 0.1, -1, -1, 0, 1));
    project.setQuality("low");
    parameter_map_t results;
    ParameterVector descriptors;
    ASSERT_TRUE(project.run({sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04)}, results,
                            descriptors));
    // The mesh, its result and analysis, as a project keeps them.
    parameter_map_t saved;
    for (const char* name :
         {"simulation_data", "simulation_result", "simulation_analysis", "boundary_graph"})
        if (results.count(name))
            saved[name] = results.at(name);
    // The loop above passes over a missing name in silence; this count is what makes its absence a
    // failure.
    ASSERT_EQ(saved.size(), 4u);
    // And one of every other result type, with content.
    auto dictionary = boost::make_shared<DictionaryAlgorithmValidator>("dictionary");
    // The weak pointer is left out: its node needs an owner in the same archive, and here just the
    // map is saved. The eleven others join the four above under different names, which makes 15
    // entries.
    for (const auto& entry : allResultTypes(dictionary))
        if (entry.first != "dictionary_algorithm_validator_w_ptr")
            saved[entry.first] = entry.second;
    test::FuzzOptions options;
    options.iterations = 600;
    options.allTruncationsUpTo = 0;
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        const test::FuzzReport r = test::fuzzArchive(
            saveIn(binary, saved),
            [binary](const std::string& bytes)
            {
                // A new map for each damaged input, so nothing from a partly read one reaches the
                // next.
                parameter_map_t loaded;
                loadIn(binary, bytes, loaded);
            },
            options);
        // No input may end in a failure, and at least one must be refused: without the second
        // check the test would also pass if the damage had no effect.
        EXPECT_EQ(r.failures, 0u) << r.firstFailure;
        EXPECT_GT(r.rejected, 0u);
    }
}

} // namespace
